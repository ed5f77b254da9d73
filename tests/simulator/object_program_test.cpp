// Object programs written element by element, as another compiler could write them: what
// the simulator does with code that the compiler here never emits.

#include <gtest/gtest.h>

#include "codegen/elements.h"
#include "codegen/object_file.h"
#include "codegen/object_reader.h"
#include "simulator/machine.h"

namespace zepbc::simulator {
namespace {

using codegen::ObjectFileWriter;

// Runs the code `write` puts on parsing line 1 (closed on source line 1), then STOP.
Machine RunLine(void (*write)(ObjectFileWriter&), codegen::SlotCounts slots, VirtualClock& clock) {
  ObjectFileWriter writer;
  write(writer);
  writer.WriteLineEnd(1, 1);
  writer.WriteCall(codegen::kTagCall, 0xF2, 0);
  const std::vector<std::uint8_t> file = writer.Build(slots, 2);
  base::Result<codegen::ObjectProgram> read = codegen::ReadObjectProgram(file);
  EXPECT_TRUE(read.ok());
  MachineSetup setup;
  // The setup holds only the address of the clock and the machine built from it is returned, so
  // the clock belongs to the caller and must outlive that machine.
  setup.clock = &clock;
  Machine machine(std::move(*read), std::move(setup));
  machine.Run(1000);
  return machine;
}

TEST(ObjectProgramTest, AnArrayElementBeyondThirtyTwoBitsIsRefusedNotWrapped) {
  VirtualClock clock;
  // A%(65535, 65535) of an array in slot 1 with bounds 0..65535 twice: slot 2^32, which a
  // 32-bit slot would wrap onto slot 0.
  const Machine machine = RunLine(
      [](ObjectFileWriter& w) {
        // The subscripts go first, as long constants because 65535 does not fit a signed 16-bit
        // integer. Each dimension has 65536 elements, so the element lies 65535 * 65536 + 65535 =
        // 4294967295 past slot 1, which makes 2^32.
        w.WriteTagU32(codegen::kTagLongConst, 65535);
        w.WriteTagU32(codegen::kTagLongConst, 65535);
        // The element names the array's first slot, then the number of dimensions, then a lower
        // and an upper bound for each dimension.
        w.WriteTagU16('A', 1);
        w.WriteU8(2);
        const std::uint16_t bounds[] = {0, 65535, 0, 65535};
        for (const std::uint16_t bound : bounds) w.WriteU16(bound);
        w.WriteTagU16(codegen::kTagIntConst, 5);
        w.WriteByte(':');
      },
      {2, 0, 0, 0}, clock);
  EXPECT_EQ(machine.status(), RunStatus::kError);
  EXPECT_EQ(machine.error(), "Variable outside the program's storage");
  // The refused store carried 5, so a slot number wrapped onto slot 0 would show up here as 5
  // instead of 0.
  EXPECT_EQ(machine.Slot(VariableKind::kInteger, 0), Value(std::int16_t{0}));
}

TEST(ObjectProgramTest, MalformedCodeStopsWithAnErrorInsteadOfFailing) {
  const struct {
    const char* name;
    // A plain function pointer, as RunLine takes, so the lambdas in the table must not capture
    // anything.
    void (*write)(ObjectFileWriter&);
    const char* error;
  } cases[] = {
      {"operator without operands", [](ObjectFileWriter& w) { w.WriteByte('+'); }, "Missing operand"},
      {"store into a value",
       [](ObjectFileWriter& w) {
         // The store ':' needs a variable below the value on top; here the constant 1 stands in
         // the variable's place.
         w.WriteTagU16(codegen::kTagIntConst, 1);
         w.WriteTagU16(codegen::kTagIntConst, 2);
         w.WriteByte(':');
       },
       "Not a variable"},
      {"variable outside the storage",
       [](ObjectFileWriter& w) {
         // The loop below asks for storage of {1, 0, 0, 0}, so slot 0 is the only slot and 9 lies
         // outside it.
         w.WriteTagU16('i', 9);
         w.WriteTagU16(codegen::kTagIntConst, 1);
         w.WriteByte(':');
       },
       "Variable outside the program's storage"},
      {"jump to a line the program lacks", [](ObjectFileWriter& w) { w.WriteTagU16(codegen::kTagJump, 40); },
       "Jump to a parsing line the program does not have"},
      {"call with more arguments than values", [](ObjectFileWriter& w) { w.WriteCall(codegen::kTagCall, 0x8F, 3); },
       "Missing operand"},
      {"PRINT without its argument", [](ObjectFileWriter& w) { w.WriteCall(codegen::kTagCall, 0x8F, 0); },
       "Illegal function call"},
      {"RETURN with no GOSUB", [](ObjectFileWriter& w) { w.WriteCall(codegen::kTagCall, 0x90, 0); },
       "RETURN without GOSUB"},
  };
  for (const auto& c : cases) {
    VirtualClock clock;
    const Machine machine = RunLine(c.write, {1, 0, 0, 0}, clock);
    EXPECT_EQ(machine.status(), RunStatus::kError) << c.name;
    EXPECT_EQ(machine.error(), c.error) << c.name;
    EXPECT_EQ(machine.errorLine(), 1) << c.name;
  }
}

}  // namespace
}  // namespace zepbc::simulator
