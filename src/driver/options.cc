// Reading the command line of mrnxc.
#include "driver/options.h"

#include "deffile/ascii.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"

namespace mrnx::driver {

// An unknown argument or -? ends the scan at once: options to its right are already echoed and
// stored in `options`, those to its left are never looked at.
int takeOptions(int argc, const char* const* argv, RunOptions* options, std::ostream& out) {
  const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "mrnxc";
  for (int i = argc - 1; i >= 1; --i) {
    const char* arg = argv[i];
    if (arg[0] != '/' && arg[0] != '-') {
      say(out, kUnknownParameter, arg);
      return kExitBadParameter;
    }
    // A lone "-" gets the empty string at its terminator, since arg + 2 would point past it;
    // "-ofoo.dat" gives "foo.dat".
    const char* value = arg[1] == '\0' ? arg + 1 : arg + 2;
    switch (deffile::asciiLower(arg[1])) {
      case '?': say(out, kUsage, program); return kExitUsage;
      case 'd':
        say(out, kDefineEcho, value);
        options->symbols.append().text = value;
        break;
      case 'i': options->inputName = value; break;
      // Text after the letter is ignored, so "-nx" acts as "-n".
      case 'n':
        out << kNoCompressionEcho;
        options->compression = false;
        break;
      case 'o': options->outputName = value; break;
      default: say(out, kUnknownParameter, arg); return kExitBadParameter;
    }
  }
  return kExitOk;
}

}  // namespace mrnx::driver
