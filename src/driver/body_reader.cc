// Line reading of pass two.
#include "driver/body_reader.h"

namespace mrnx::driver {

bool BodyReader::nextTaken() {
  if (kept_) {
    kept_ = false;
    // The last read may have failed, which leaves no line to give again.
    return lines_.kind() == deffile::LineKind::kTaken;
  }
  while (!lines_.nextTaken()) {
    // Only an overlong line is passed over; any other failure ends the reading.
    if (lines_.kind() != deffile::LineKind::kTooLong) return false;
    lines_.skipRestOfLine();
  }
  return true;
}

bool BodyReader::findCommandLine(deffile::Command command, long long atLine) {
  while (nextTaken()) {
    // A match before atLine is consumed too, so later calls cannot find it.
    if (lines_.command() == command && lines_.number() >= atLine) return true;
  }
  return false;
}

bool BodyReader::nextBodyLine() {
  while (nextTaken()) {
    if (lines_.hasCommand()) return true;
  }
  return false;
}

}  // namespace mrnx::driver
