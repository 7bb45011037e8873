// FORMATTED and FORMATTEDCOMPX bodies: the FORMAT line lists the field types of one record,
// DEFINE lines name numbers, and each DATA line becomes one packed record. DEFINE names belong
// to their subentry and are seen only by the DATA lines after them.
#include <string>

#include "deffile/ascii.h"
#include "deffile/record_list.h"
#include "driver/block_writer.h"
#include "driver/bodies.h"
#include "driver/field_type.h"
#include "driver/number_rule.h"

namespace mrnx::driver {
namespace {

using deffile::equalsIgnoreCase;

struct FieldRecord : deffile::ListRecord<FieldRecord> {
  FieldType type;
};

struct DefineRecord : deffile::ListRecord<DefineRecord> {
  std::int32_t value;
  std::string name;  // as written, case kept
};

// One object serves one subentry body. format() fills the field list, define() the name list, and
// data() reads both, so what a DATA line yields depends on the lines read before it.
class FormattedBody {
 public:
  FormattedBody(PassTwoContext& context, SubentryType type)
      : context_(context), block_(context, type) {}

  int run();

 private:
  int format();
  void define();
  int data();

  PassTwoContext& context_;
  BlockWriter block_;
  deffile::RecordList<FieldRecord> fields_;
  // Kept equal to the length of fields_. data() compares it with the line's value count first, so
  // its walk over the fields cannot run past the tokens.
  long long fieldCount_ = 0;
  deffile::RecordList<DefineRecord> defines_;
};

// The block is closed only on reaching ENDSUB; any other way out returns a nonzero code or what
// endOfSubentryMissing() gives, with the block not closed here.
int FormattedBody::run() {
  BodyReader& line = context_.reader;
  while (line.nextBodyLine()) {
    const deffile::Command command = line.command();
    int rc = kExitOk;
    if (command == deffile::Command::kFormat) {
      rc = format();
    } else if (command == deffile::Command::kDefine) {
      define();
    } else if (command == deffile::Command::kData) {
      rc = data();
    } else if (command == deffile::Command::kEndsub) {
      defines_.freeAll();
      fields_.freeAll();
      block_.close();
      return kExitOk;
    } else {
      return context_.internalError(kInternalFormattedBody);
    }
    if (rc != kExitOk) return rc;
  }
  return context_.endOfSubentryMissing();
}

// The keyword is itself a token, so FORMAT INT CHAR has a count of 3 and gives two fields.
// Clearing the list first makes a later FORMAT line replace the earlier one instead of extending
// it.
int FormattedBody::format() {
  const BodyReader& line = context_.reader;
  fieldCount_ = line.count() - 1;
  fields_.freeAll();
  for (int i = 1; i < line.count(); ++i) {
    // Appended before the keyword is checked, so an unknown type still takes its place and later
    // fields stay matched to their tokens.
    FieldRecord& field = fields_.append();
    if (!fieldTypeFromKeyword(line.token(i), &field.type)) {
      if (int rc = context_.fail(Fault::kBadFormatType, i, line.token(i)); rc != kExitOk) {
        return rc;
      }
      field.type = FieldType::kIgnore;  // the checker reads on, with nothing to check here
    }
  }
  return kExitOk;
}

void FormattedBody::define() {
  const BodyReader& line = context_.reader;
  if (line.count() != 3) return;  // refused by pass one: met by the checker alone
  DefineRecord& record = defines_.append();
  record.name = line.tokenText(1);
  record.value = parseDecimal(line.token(2));
  if (context_.sink.observing()) {
    context_.sink.defineLine(line.index(), line.token(1), line.token(2));
  }
}

int FormattedBody::data() {
  const BodyReader& line = context_.reader;
  if (line.count() - 1 != fieldCount_) {
    Problem problem = context_.here(Fault::kWrongDataCount, 0);
    problem.count = line.count() - 1;
    problem.expected = fieldCount_;
    // When the sink lets the pass go on, the whole line is skipped and adds no bytes.
    return context_.sink.fault(problem) ? kExitOk : kExitWrongDataCount;
  }
  int i = 1;
  for (const FieldRecord& field : fields_) {
    const int at = i++;
    const char* token = line.token(at);
    const std::string_view text = line.tokenText(at);
    // The token has counted towards the number of values but is neither parsed nor looked up, so
    // an unknown name here raises no fault.
    if (field.type == FieldType::kIgnore) continue;
    const ValueField width = field.type == FieldType::kChar  ? ValueField::kByte
                             : field.type == FieldType::kInt ? ValueField::kWord
                                                             : ValueField::kLong;
    std::uint32_t value;
    // The first character alone decides: a token that starts with a digit or a sign is never
    // looked up as a name.
    if (deffile::isDecimalDigit(token[0]) || token[0] == '-' || token[0] == '+') {
      if (context_.sink.observing()) context_.sink.valueToken(line.index(), at, token, width);
      value = parseNumber(token, false);
    } else {
      const DefineRecord* found = nullptr;
      // The first match in definition order wins. After DEFINE Max 1 and DEFINE MAX 2, the value
      // max gives 1.
      for (const DefineRecord& d : defines_) {
        if (equalsIgnoreCase(d.name, text)) {
          found = &d;
          break;
        }
      }
      if (found == nullptr) {
        if (int rc = context_.fail(Fault::kUnknownDefine, at, token); rc != kExitOk) return rc;
        continue;  // the checker reads on
      }
      if (context_.sink.observing()) {
        context_.sink.defineUsed(line.index(), at, token, found->value, width);
      }
      value = static_cast<std::uint32_t>(found->value);
    }
    // Narrowing keeps the low bits without a fault: 300 in a CHAR field is stored as 44, and a
    // DEFINE of -1 as 0xFF in CHAR or 0xFFFF in INT.
    bool appended = field.type == FieldType::kChar  ? block_.appendByte(std::uint8_t(value))
                    : field.type == FieldType::kInt ? block_.appendWord(std::uint16_t(value))
                                                    : block_.appendLong(value);
    if (!appended) return context_.outOfMemory();
  }
  return kExitOk;
}

}  // namespace

int writeFormattedBody(PassTwoContext& context, SubentryType type) {
  FormattedBody body(context, type);
  return body.run();
}

}  // namespace mrnx::driver
