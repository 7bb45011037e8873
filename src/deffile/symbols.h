// The defined-symbol list: the symbols given with -d on the command line, one list for the
// whole run, complete before the definition file is read. IF and IFNOT lines ask it whether a
// symbol is defined; symbols match ignoring the case of ASCII letters.
#ifndef MRNX_DEFFILE_SYMBOLS_H_
#define MRNX_DEFFILE_SYMBOLS_H_

#include <string>
#include <string_view>

#include "deffile/record_list.h"

namespace mrnx::deffile {

struct SymbolRecord : ListRecord<SymbolRecord> {
  std::string text;  // exactly as written after the option letter, case kept; may be empty
};

using SymbolList = RecordList<SymbolRecord>;

// Whether `symbol` is in `symbols`, ignoring the case of ASCII letters.
bool isDefined(const SymbolList& symbols, std::string_view symbol);

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_SYMBOLS_H_
