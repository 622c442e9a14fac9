// The fault layer itself: a test that relies on it must be able to trust
// that each rule fires exactly where the plan says, and only there.
#include "faults/fault_plan.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "faults/faulty_display.h"
#include "faults/faulty_files.h"
#include "faults/faulty_folders.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "screen/screen.h"
#include "support/error_of.h"
#include "support/run_fakes.h"

namespace quorvell::faults {
namespace {

// The nine parts of this text give eight rules, since look-up-delay fills its own field of the
// plan. The rules keep the order of the text, and the indexes below depend on that.
TEST(FaultPlan, ReadsEveryRuleKind) {
  std::string problem;
  auto plan = ParseFaultPlan(
      "append-open:access,append-open:2:erofs,append-write:3:partial,"
      "append-write:4:full,append-write:5:eio,display:clear:3:61,display:handler,"
      "look-up-delay:500,append-write:1000:replace:/srv/c:d/FILES.BBS",
      problem);
  ASSERT_TRUE(plan) << problem;
  ASSERT_EQ(plan->rules.size(), 8u);
  EXPECT_EQ(plan->look_up_delay, std::chrono::microseconds(500));
  using W = FaultRule::Where;
  const auto& r = plan->rules;
  EXPECT_EQ(r[0].where, W::kAppendOpen);
  EXPECT_EQ(r[0].occurrence, 1);
  EXPECT_EQ(ErrorNumberFor(r[0].fault), 75);
  EXPECT_EQ(r[1].occurrence, 2);
  EXPECT_EQ(ErrorNumberFor(r[1].fault), 70);
  EXPECT_EQ(r[2].where, W::kAppendWrite);
  EXPECT_EQ(r[2].occurrence, 3);
  EXPECT_TRUE(r[2].writes_half);
  EXPECT_EQ(ErrorNumberFor(r[2].fault), 61);
  EXPECT_FALSE(r[3].writes_half);
  EXPECT_EQ(ErrorNumberFor(r[3].fault), 61);
  EXPECT_TRUE(r[4].writes_half);
  EXPECT_EQ(ErrorNumberFor(r[4].fault), 57);
  EXPECT_EQ(r[5].where, W::kDisplayClear);
  EXPECT_EQ(r[5].occurrence, 3);
  EXPECT_EQ(r[5].display_error, 61);
  EXPECT_EQ(r[6].occurrence, 2);
  EXPECT_EQ(r[6].display_error, 57);
  EXPECT_EQ(r[7].where, W::kAppendWrite);
  EXPECT_EQ(r[7].occurrence, 1000);
  // The path holds a colon itself, so what follows "replace:" must be taken whole and not split
  // into further fields.
  EXPECT_EQ(r[7].replaced_path, "/srv/c:d/FILES.BBS");
  // FaultyOutputFile::Write tells a replacing rule from a failing one by this path alone, so an
  // ordinary write rule must leave it empty.
  EXPECT_TRUE(r[2].replaced_path.empty());
}

TEST(FaultPlan, EmptyTextIsAPlanWithoutFaults) {
  std::string problem;
  // The main program passes an empty text when the variable is not set, so this must parse as a
  // plan and not be refused.
  auto plan = ParseFaultPlan("", problem);
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->rules.empty());
}

// An empty part between commas is refused although an empty text is a plan: see the trailing comma
// after "append-write:1:eio" and the leading one before "append-open:access". Zero is refused both
// as a count and as a delay.
TEST(FaultPlan, RefusesWhatIsNotARule) {
  // A mistyped plan must stop the test loudly, never run without the fault.
  for (const char* text :
       {"append-write:3", "append-write:0:partial", "append-write:x:partial",
        "append-write:3:partial:9", "append-open", "append-open:3:eacces",
        "display", "display:clear", "display:clear:2:x", "display:handler:57:1",
        "disk-full", "append-write:1:eio,", ",append-open:access", "look-up-delay",
        "look-up-delay:0", "look-up-delay:1:2", "append-write:5:replace",
        "append-write:5:replace:"}) {
    std::string problem;
    EXPECT_FALSE(ParseFaultPlan(text, problem)) << text;
    // The main program prints this text before it exits with status 2, so a refusal has to say
    // something.
    EXPECT_FALSE(problem.empty()) << text;
  }
}

// Declared ahead of its definition because the folder test below already uses it.
FaultPlan PlanOf(const char* text);

// A host reader that gives the same few entries each time.
class ListedFolder : public FolderReader {
 public:
  // The descriptor is ignored, so the tests can pass 0 for it. The result is 0 for success or an
  // errno value, as the EIO expected below shows.
  int Read(int, const FolderEntrySeen& seen) override {
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) seen(name, 0);
    return 0;
  }
};

TEST(FaultyFolders, AReadStopsOnceWithAnIoErrorWhereItMeetsTheEntry) {
  std::string problem;
  auto plan = ParseFaultPlan("folder-read:B.ZIP:eio", problem);
  ASSERT_TRUE(plan) << problem;
  ASSERT_EQ(plan->rules.size(), 1u);
  EXPECT_EQ(plan->rules[0].where, FaultRule::Where::kFolderRead);
  EXPECT_EQ(plan->rules[0].entry, "B.ZIP");
  for (const char* text : {"folder-read", "folder-read:B.ZIP", "folder-read::eio",
                           "folder-read:B.ZIP:enoent", "folder-read:B.ZIP:eio:1"})
    EXPECT_FALSE(ParseFaultPlan(text, problem)) << text;

  ListedFolder host;
  FaultyFolderReader reader(host, *plan);
  std::vector<std::string> seen;
  auto see = [&](const char* name, unsigned char) { seen.push_back(name); };
  // The host still lists all three names, but the wrapper passes on A.ZIP, stops at B.ZIP and
  // holds back C.ZIP as well.
  EXPECT_EQ(reader.Read(0, see), EIO);
  EXPECT_EQ(seen, (std::vector<std::string>{"A.ZIP"}));
  seen.clear();
  // The same reader is used again on purpose: its rule is now marked as fired, so the second read
  // goes straight to the host.
  EXPECT_EQ(reader.Read(0, see), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"A.ZIP", "B.ZIP", "C.ZIP"}));

  // A folder without the entry is read whole, and the rule waits for one.
  FaultyFolderReader waiting(host, PlanOf("folder-read:D.ZIP:eio"));
  seen.clear();
  // D.ZIP is never met, so the host's own result comes back and the rule stays unfired.
  EXPECT_EQ(waiting.Read(0, see), 0);
  EXPECT_EQ(seen.size(), 3u);
}

FaultPlan PlanOf(const char* text) {
  std::string problem;
  auto plan = ParseFaultPlan(text, problem);
  // An EXPECT, because ASSERT macros cannot be used in a function that returns a value. A bad text
  // is recorded as a failure and the caller goes on with an empty plan.
  EXPECT_TRUE(plan) << problem;
  return plan.value_or(FaultPlan{});
}


TEST(FaultyFiles, FaultyWritesTearTheLineBeforeReporting) {
  struct Case {
    const char* plan;
    std::size_t bytes_left;  // by the faulty write, out of a 10-byte write
    int fault_number;
  } cases[] = {
      {"append-write:1:partial", 5, 61},
      {"append-write:1:full", 0, 61},
      {"append-write:1:eio", 5, 57},
  };
  for (const Case& c : cases) {
    testing::FakeFileService memory;
    // Each case needs a new service, since the write count belongs to the service and every plan
    // here names write 1.
    FaultyFileService files(memory, PlanOf(c.plan));
    auto file = files.OpenForAppending("A");
    auto fault = file->Write("0123456789");
    ASSERT_TRUE(fault) << c.plan;
    EXPECT_EQ(ErrorNumberFor(fault->fault), c.fault_number) << c.plan;
    // For the "partial" and "eio" plans half of the ten bytes stays, "01234"; for "full" the file
    // stays empty.
    EXPECT_EQ(memory.files["A"], std::string("0123456789").substr(0, c.bytes_left))
        << c.plan;
  }
}

TEST(FaultyFiles, CountsWritesAcrossFilesAndFiresOnce) {
  testing::FakeFileService memory;
  FaultyFileService files(memory, PlanOf("append-write:3:full"));
  auto first = files.OpenForAppending("A");
  EXPECT_FALSE(first->Write("1"));
  EXPECT_FALSE(first->Write("2"));
  // Closing A must not restart the count: the service holds the counters too, so the first write
  // to B is number 3.
  first.reset();
  auto second = files.OpenForAppending("B");
  EXPECT_TRUE(second->Write("3"));
  EXPECT_FALSE(second->Write("4"));
  EXPECT_EQ(memory.files["A"], "12");
  EXPECT_EQ(memory.files["B"], "4");
}

TEST(FaultyFiles, FailsOnlyTheNamedOpenForAppending) {
  testing::FakeFileService memory;
  memory.files["R"] = "line\r\n";
  FaultyFileService files(memory, PlanOf("append-open:2:access"));
  // Opens for reading are not counted. If this one were, A would be the second open and would fail
  // in place of B.
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading("R"); }), 0);
  EXPECT_EQ(ErrorOf([&] { files.OpenForAppending("A"); }), 0);
  EXPECT_EQ(ErrorOf([&] { files.OpenForAppending("B"); }), 75);
  EXPECT_EQ(ErrorOf([&] { files.OpenForAppending("C"); }), 0);
  // The error is raised before the host is asked to open anything, so B was never created.
  EXPECT_FALSE(memory.files.count("B"));
}

TEST(FaultyFiles, TheLineAppenderCutsBackWhatAFaultyWriteLeft) {
  // The program's own appender over the fault layer: the torn half of the
  // line must not stay, the earlier lines must.
  for (const char* plan : {"append-write:2:partial", "append-write:2:eio"}) {
    testing::FakeFileService memory;
    memory.files["F"] = "OLD.ZIP      old\r\n";
    FaultyFileService files(memory, PlanOf(plan));
    Channels channels(files);
    channels.OpenForAppending(3, "F");
    // This line is write 1 and the next is write 2, which holds only while AppendLine hands over a
    // line and its line end in a single write.
    channels.AppendLine(3, "NEW1.ZIP     one");
    int error = ErrorOf([&] { channels.AppendLine(3, "NEW2.ZIP     two"); });
    // The two plans report different errors, 61 and 57, so only the presence of an error is
    // checked here.
    EXPECT_NE(error, 0) << plan;
    EXPECT_EQ(memory.files["F"], "OLD.ZIP      old\r\nNEW1.ZIP     one\r\n") << plan;
  }
}

class NoKeys : public Keyboard {
 public:
  // Screen needs a keyboard, but this test types nothing. An unexpected read of a key raises an
  // error.
  Key NextKey() override { Raise(kDeviceIoError); }
};

class CountingDisplay : public Display {
 public:
  int refreshes = 0;
  void Refresh(const Screen&) override { ++refreshes; }
  void Bell() override {}
};

TEST(FaultyDisplay, RaisesOnTheNamedClearedScreenOnly) {
  CountingDisplay host;
  FaultyDisplay display(host, PlanOf("display:clear:2:61"));
  NoKeys keys;
  Screen screen(display, keys);
  // The first clear of a run: the screen starts blank, more refreshes of the
  // same blank screen do not count again.
  screen.CursorTo(0);
  screen.ClearScreen();
  screen.CursorTo(0);
  // Text has to appear between two clears. Without it the screen would stay blank throughout and
  // the count would remain at 1.
  screen.ShowText("banner\r\n");
  screen.CursorTo(4);
  // The blank screen before the banner was counted as 1, because the display starts with
  // last_was_blank_ false. This clear makes it 2, which matches the plan, and the rule's 61 is
  // raised.
  EXPECT_EQ(ErrorOf([&] { screen.ClearScreen(); }), 61);
  // The host saw the cleared screen before the fault was raised.
  EXPECT_EQ(host.refreshes, 6);
  screen.ShowText("again");
  // The new text makes this a third cleared screen, so the check shows that a count past the
  // rule's number raises nothing.
  EXPECT_EQ(ErrorOf([&] { screen.ClearScreen(); }), 0);
}

}  // namespace
}  // namespace quorvell::faults
