// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the LV2 bundle's Turtle (manifest.ttl and ZEFT.ttl) at build time
// from the effect's own description, read through a ZEFT instance as the
// adapters read it: names, ranges, defaults, steps and option names are
// written once, in the effect. A unit's display format is checked against
// the effect's own text for every step, so hosts show what VST 2.4 shows.
//   zeft-lv2-turtle BUNDLE_DIR BINARY_NAME
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "formats/common/zeft_instance.h"
#include "formats/lv2/lv2_ports.h"

#if !defined(ZEFT_VERSION_MINOR) || !defined(ZEFT_VERSION_MICRO)
#error "ZEFT_VERSION_MINOR and ZEFT_VERSION_MICRO are set by the build from VERSION"
#endif

namespace {

using formats::ParameterInfo;
using formats::ZeftInstance;
using namespace formats::lv2;

constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n";

// The audio ports as two stereo groups, each port designated its channel:
// hosts that pair ports by group (GStreamer makes one two-channel pad of
// each group) see a stereo filter rather than four mono pads.
const std::string kInputGroup = std::string(kPluginUri) + "#in";
const std::string kOutputGroup = std::string(kPluginUri) + "#out";

constexpr const char* kComment = "A two-channel leveling compressor.";

class GenerationError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Literal(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// Shortest text that reads back as the same double, always as a decimal.
std::string Decimal(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string written(text, end);
  if (written.find_first_of(".e") == std::string::npos) written += ".0";
  return written;
}

// "Comp/Lim" becomes "comp_lim": LV2 symbols are C identifiers.
std::string Symbol(const std::string& name) {
  std::string symbol;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const char lower = plain && c <= 'Z' && c >= 'A' ? static_cast<char>(c - 'A' + 'a') : c;
    symbol += plain ? lower : '_';
  }
  if (symbol.empty() || (symbol[0] >= '0' && symbol[0] <= '9')) symbol.insert(0, "p");
  return symbol;
}

double StepValue(const ParameterInfo& info, int k) {
  if (!info.isList()) return info.minimum + k * info.step;
  return info.minimum + k * (info.maximum - info.minimum) / info.stepCount();
}

// The printf format that gives the effect's own text for every step of a
// numeric parameter with a label: decimals as the effect writes them, then
// the label.
std::string RenderFormat(ZeftInstance& zeft, int index) {
  const ParameterInfo& info = zeft.parameters()[static_cast<std::size_t>(index)];
  const std::string sample = zeft.displayForValue(index, info.defaultNormalised);
  const auto point = sample.find('.');
  const std::size_t decimals = point == std::string::npos ? 0 : sample.size() - point - 1;
  const std::string format = "%." + std::to_string(decimals) + "f " + info.label;
  for (int k = 0; k <= info.stepCount(); ++k) {
    const double value = StepValue(info, k);
    char rendered[64];
    std::snprintf(rendered, sizeof rendered, "%.*f", static_cast<int>(decimals), value);
    const std::string shown = zeft.displayForValue(index, info.ToNormalised(value));
    if (shown != rendered) {
      throw GenerationError(info.name + " shows \"" + shown + "\" for " + rendered +
                            ": no printf format gives the effect's texts");
    }
  }
  return format;
}

class TurtleWriter {
 public:
  explicit TurtleWriter(ZeftInstance& zeft) : zeft_(zeft) {}

  std::string Manifest(const std::string& binary) const {
    std::ostringstream out;
    out << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        << "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n\n"
        << "<" << kPluginUri << ">\n\ta lv2:Plugin ;\n\tlv2:binary <" << binary << "> ;\n"
        << "\trdfs:seeAlso <ZEFT.ttl> .\n\n"
        << "<" << kUiUri << ">\n\ta ui:X11UI ;\n\tlv2:binary <" << binary << "> ;\n"
        << "\trdfs:seeAlso <ZEFT.ttl> .\n";
    return out.str();
  }

  std::string Description() {
    std::ostringstream ports;
    WriteAudioPorts(ports);
    for (int i = 0; i < zeft_.parameterCount(); ++i) WriteControlPort(ports, i);

    std::ostringstream out;
    out << kPrefixes << "\n";
    out << "<" << kChunkUri << ">\n\ta rdf:Property ;\n"
        << "\trdfs:label \"ZEFT state\" ;\n"
        << "\trdfs:comment \"The plug-in's state as its VST 2.4 chunk, so presets move "
           "between formats.\" ;\n"
        << "\trdfs:range atom:Chunk .\n\n";
    WriteGroup(out, kInputGroup, "pg:InputGroup", "in", "Input");
    WriteGroup(out, kOutputGroup, "pg:OutputGroup", "out", "Output");
    for (const auto& [format, name] : units_) {
      const std::string symbol = Literal(SymbolOf(format));
      out << "<" << name << ">\n\ta units:Unit ;\n\trdfs:label " << symbol << " ;\n"
          << "\tunits:render " << Literal(format) << " ;\n\tunits:symbol " << symbol
          << " .\n\n";
    }
    out << "<" << kPluginUri << ">\n"
        // doap's maintainer and license describe a doap:Project, which a
        // plug-in is not by its LV2 classes alone.
        << "\ta lv2:Plugin, lv2:CompressorPlugin, doap:Project ;\n"
        << "\tdoap:name " << Literal(zeft_.effectName()) << " ;\n"
        << "\trdfs:comment " << Literal(kComment) << " ;\n"
        << "\tdoap:license <https://spdx.org/licenses/GPL-3.0-or-later> ;\n"
        << "\tdoap:maintainer [ foaf:name " << Literal(zeft_.vendorName()) << " ] ;\n"
        // LV2 keeps the major version in the URI; the release's other two
        // numbers tell hosts which of two bundles is newer.
        << "\tlv2:minorVersion " << ZEFT_VERSION_MINOR << " ;\n"
        << "\tlv2:microVersion " << ZEFT_VERSION_MICRO << " ;\n"
        << "\tlv2:optionalFeature lv2:hardRTCapable, urid:map, opts:options ;\n"
        << "\tlv2:extensionData state:interface ;\n"
        << "\tui:ui <" << kUiUri << "> ;\n"
        << "\tpg:mainInput <" << kInputGroup << "> ;\n"
        << "\tpg:mainOutput <" << kOutputGroup << "> ;\n"
        << "\tlv2:port " << ports.str() << " .\n\n";
    out << "<" << kUiUri << ">\n\ta ui:X11UI ;\n"
        << "\tlv2:requiredFeature ui:idleInterface, ui:parent ;\n"
        << "\tlv2:optionalFeature ui:resize, ui:touch, urid:map, opts:options, "
           "<http://lv2plug.in/ns/ext/instance-access> ;\n"
        << "\topts:supportedOption ui:scaleFactor ;\n"
        << "\tlv2:extensionData ui:idleInterface, opts:interface .\n";
    return out.str();
  }

 private:
  void Separate(std::ostream& out) {
    if (portsWritten_++ > 0) out << " , ";
  }

  static void WriteGroup(std::ostream& out, const std::string& uri, const char* type,
                         const char* symbol, const char* label) {
    out << "<" << uri << ">\n\ta " << type << ", pg:StereoGroup ;\n\tlv2:symbol \"" << symbol
        << "\" ;\n\trdfs:label \"" << label << "\" .\n\n";
  }

  void WriteAudioPorts(std::ostream& out) {
    struct Audio {
      Port index;
      const char* direction;
      const std::string& group;
      const char* channel;  // its designation in the group
      const char* symbol;
      const char* name;
    };
    const Audio audio[] = {
        {kInputLeft, "Input", kInputGroup, "left", "in_left", "In Left"},
        {kInputRight, "Input", kInputGroup, "right", "in_right", "In Right"},
        {kOutputLeft, "Output", kOutputGroup, "left", "out_left", "Out Left"},
        {kOutputRight, "Output", kOutputGroup, "right", "out_right", "Out Right"},
    };
    for (const Audio& port : audio) {
      Separate(out);
      out << "[\n\t\ta lv2:AudioPort, lv2:" << port.direction << "Port ;\n\t\tlv2:index "
          << port.index << " ;\n\t\tlv2:symbol \"" << port.symbol << "\" ;\n\t\tlv2:name \""
          << port.name << "\" ;\n\t\tpg:group <" << port.group
          << "> ;\n\t\tlv2:designation pg:" << port.channel << "\n\t]";
    }
  }

  void WriteControlPort(std::ostream& out, int index) {
    const ParameterInfo& info = zeft_.parameters()[static_cast<std::size_t>(index)];
    Separate(out);
    out << "[\n\t\ta lv2:ControlPort, lv2:InputPort ;\n"
        << "\t\tlv2:index " << kFirstControl + index << " ;\n"
        << "\t\tlv2:symbol " << Literal(Symbol(info.name)) << " ;\n"
        << "\t\tlv2:name " << Literal(info.name) << " ;\n"
        << "\t\tlv2:default " << Decimal(info.defaultValue) << " ;\n"
        << "\t\tlv2:minimum " << Decimal(info.minimum) << " ;\n"
        << "\t\tlv2:maximum " << Decimal(info.maximum);
    if (info.isList()) {
      out << " ;\n\t\tlv2:portProperty lv2:integer, lv2:enumeration";
      for (int k = 0; k <= info.stepCount(); ++k) {
        out << (k == 0 ? " ;\n\t\tlv2:scalePoint " : " , ") << "[ rdfs:label "
            << Literal(info.items[static_cast<std::size_t>(k)]) << " ; rdf:value "
            << Decimal(StepValue(info, k)) << " ]";
      }
    } else {
      if (info.step == 1.0) out << " ;\n\t\tlv2:portProperty lv2:integer";
      if (info.stepCount() > 0) out << " ;\n\t\tpprops:rangeSteps " << info.stepCount() + 1;
      // A control without a label has no unit: given one with an empty
      // symbol, hosts labelled the control with the unit's name instead.
      if (!info.label.empty()) {
        out << " ;\n\t\tunits:unit <" << UnitFor(RenderFormat(zeft_, index)) << ">";
      }
    }
    out << "\n\t]";
  }

  // One unit per display format, named in the plug-in's namespace.
  std::string UnitFor(const std::string& format) {
    const auto found = units_.find(format);
    if (found != units_.end()) return found->second;
    const std::string name = std::string(kPluginUri) + "#unit" + std::to_string(units_.size());
    units_.emplace(format, name);
    return name;
  }

  // The label after the format's number.
  static std::string SymbolOf(const std::string& format) {
    return format.substr(format.find(' ') + 1);
  }

  ZeftInstance& zeft_;
  std::map<std::string, std::string> units_;
  int portsWritten_ = 0;
};

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) throw GenerationError("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zeft-lv2-turtle BUNDLE_DIR BINARY_NAME\n";
    return 2;
  }
  formats::HostListener listener;
  const auto zeft = ZeftInstance::Create(listener);
  if (zeft == nullptr) {
    std::cerr << "zeft-lv2-turtle: ZEFT could not be made\n";
    return 1;
  }
  try {
    TurtleWriter writer(*zeft);
    const std::string dir = argv[1];
    WriteFile(dir + "/ZEFT.ttl", writer.Description());
    WriteFile(dir + "/manifest.ttl", writer.Manifest(argv[2]));
  } catch (const std::exception& error) {
    std::cerr << "zeft-lv2-turtle: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
