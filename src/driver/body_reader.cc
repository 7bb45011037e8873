// Line reading of pass two.
#include "driver/body_reader.h"

namespace mrnx::driver {

bool BodyReader::findCommandLine(deffile::Command command) {
  while (lines_.nextTaken()) {
    if (lines_.command() == command) return true;
  }
  return false;
}

bool BodyReader::nextBodyLine() {
  while (lines_.nextTaken()) {
    if (lines_.hasCommand()) return true;
  }
  return false;
}

}  // namespace mrnx::driver
