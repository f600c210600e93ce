-- SPDX-License-Identifier: GPL-3.0-or-later
-- Opens a saved session, prints the values the plug-in on its track gives
-- for its input parameters, one per line, and saves the session again
-- under another snapshot name. Usage (ardour7-lua):
--   reopen_session.lua DIR NAME SNAPSHOT
local dir, name, snapshot = arg[1], arg[2], arg[3]

AudioEngine:set_backend("None (Dummy)", "", "")
local session = load_session(dir, name)
assert(session, "the session does not open")
local reopened, problem = pcall(function()
  local insert = session:route_by_name("Music"):nth_plugin(0):to_insert()
  assert(not insert:isnil(), "the track has no plug-in")
  local plugin = insert:plugin(0)
  -- Parameters are counted among the inputs that are controls; an LV2
  -- plug-in's count includes its other ports.
  for i = 0, plugin:parameter_count() - 1 do
    local id, found = plugin:nth_parameter(i)
    if not found or not plugin:parameter_is_input(id) or not plugin:parameter_is_control(id) then
      break
    end
    local value, ok = ARDOUR.LuaAPI.get_plugin_insert_param(insert, i)
    assert(ok, "no parameter " .. i)
    print(string.format("parameter %d %.6f", i, value))
  end
  session:save_state(snapshot, false, false, false, false, false)
end)
close_session()
if not reopened then
  print(problem)
  os.exit(1)
end
