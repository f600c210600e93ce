-- SPDX-License-Identifier: GPL-3.0-or-later
-- Builds an Ardour session headless: one stereo track playing a WAV file
-- through the plug-in of the given format (LXVST, LV2, VST3), whose first
-- parameters get the given values, in the format's own units. With a
-- RAMP value other than "-", the second parameter (Gain) is automated: it
-- holds its value until the middle of the file, then moves in a straight
-- line to RAMP at the end. Usage (ardour7-lua):
--   build_session.lua DIR NAME FORMAT PLUGIN WAV FRAMES RAMP VALUE...
-- Ardour's Lua has no audio import, so the region is written into the
-- saved session file, referring to the WAV where it lies.
local dir, name, format, pluginName, wav = arg[1], arg[2], arg[3], arg[4], arg[5]
local frames, ramp = tonumber(arg[6]), arg[7]
local firstValue = 8

AudioEngine:set_backend("None (Dummy)", "", "")
local session = create_session(dir, name, 48000)
assert(session, "no session")
local built, problem = pcall(function()
  local track = session:new_audio_track(2, 2, nil, 1, "Music", ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true):front()
  local plugin = ARDOUR.LuaAPI.new_plugin(session, pluginName, ARDOUR.PluginType[format], "")
  assert(not plugin:isnil(), pluginName .. " is not among Ardour's " .. format .. " plug-ins")
  track:add_processor_by_index(plugin, 0, nil, true)
  for i = firstValue, #arg do
    assert(ARDOUR.LuaAPI.set_processor_param(plugin, i - firstValue, tonumber(arg[i])))
  end
  if ramp ~= "-" then
    local insert = plugin:to_insert()
    local id, found = insert:plugin(0):nth_parameter(1)
    assert(found, "no second parameter")
    local gain = insert:to_automatable():automation_control(
      Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, id), false)
    local list = gain:alist()
    list:add(Temporal.timepos_t(frames // 2), tonumber(arg[firstValue + 1]), false, true)
    list:add(Temporal.timepos_t(frames), tonumber(ramp), false, true)
    gain:set_automation_state(ARDOUR.AutoState.Play)
  end
  session:save_state("", false, false, false, false, false)
end)
close_session()
if not built then
  print(problem)
  os.exit(1)
end

-- Ardour counts time in superclock ticks, 282240000 a second.
local length = "a" .. math.floor(frames * (282240000 / 48000))
local function region(id, wholeFile)
  return '<Region name="music" muted="0" opaque="1" locked="0" video-locked="0" automatic="0" ' ..
         'whole-file="' .. wholeFile .. '" import="0" external="0" sync-marked="0" ' ..
         'left-of-split="0" right-of-split="0" hidden="0" position-locked="0" ' ..
         'valid-transients="0" start="a0" length="' .. length .. '@a0" sync-position="a0" ' ..
         'ancestral-start="a0" ancestral-length="a0@a0" stretch="1" shift="1" ' ..
         'layering-index="0" tags="" contents="0" envelope-active="0" default-fade-in="0" ' ..
         'default-fade-out="0" fade-in-active="0" fade-out-active="0" scale-amplitude="1" ' ..
         'id="' .. id .. '" type="audio" first-edit="nothing" source-0="900001" ' ..
         'source-1="900002" master-source-0="900001" master-source-1="900002" channels="2"/>'
end
local function source(id, channel)
  return '<Source name="' .. wav .. '" type="audio" flags="" id="' .. id .. '" captured-for="" ' ..
         'channel="' .. channel .. '" origin="' .. wav .. '" gain="1"/>'
end

local path = dir .. "/" .. name .. ".ardour"
local file = assert(io.open(path))
local xml = file:read("a")
file:close()
local function literal(text)
  return (text:gsub("%p", "%%%0"))
end
local function replace(pattern, replacement)
  local changed, count = xml:gsub(pattern, function(...) return replacement(...) end, 1)
  assert(count == 1, path .. " lacks " .. pattern)
  xml = changed
end
replace(literal("<Sources/>"), function()
  return "<Sources>" .. source(900001, 0) .. source(900002, 1) .. "</Sources>"
end)
replace(literal("<Regions/>"), function() return "<Regions>" .. region(900003, 1) .. "</Regions>" end)
replace("(<Playlist [^>]*)/>", function(open)
  return open .. ">" .. region(900004, 0) .. "</Playlist>"
end)
replace(literal("<Locations/>"), function()
  return '<Locations><Location id="900005" name="session" start="a0" end="' .. length ..
         '" flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>'
end)
-- No fades: the region and the transport pass the audio untouched.
for _, option in ipairs({"use-region-fades", "use-transport-fades"}) do
  replace(literal('<Option name="' .. option .. '" value="1"/>'), function()
    return '<Option name="' .. option .. '" value="0"/>'
  end)
end
file = assert(io.open(path, "w"))
file:write(xml)
file:close()
