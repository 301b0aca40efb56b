/*
 * Exercises a session from loading a graph to reading its outputs: the graph text is checked on
 * loading, images and parameters are set by name, a run computes the nodes its target needs, and
 * the getters hand out what that run left. The fixture gives each test a fresh session with a
 * small graph and an 8 × 6 picture. The node "knob" turns its parameter into an output, which
 * shows whether a parameter or an earlier graph survived a refused call. The kernel registry is
 * shared by the whole process.
 */
#include "engine/corvane/SessionWrapper.h"

#include <gtest/gtest.h>

#include "CorvaneTestSupport.h"
#include "platform/runtime/Exceptions.h"

using namespace Corvane;
using namespace Corvane::Testing;
using Platform::Runtime::ArgumentException;
using Platform::Runtime::InvalidOperationException;

namespace {

// "test.parameter" hands out its parameter `value` as one float; registered once per process.
void RegisterTestKernels() {
  // Each fixture set-up comes here again; the registry refuses a name it already has, so repeats
  // change nothing. The kind PointF is what lets GetPointFBuffer read the value.
  KernelRegistry::Register("test.parameter", KernelDefinition{{{"value", InputKind::Parameter, 0}}, [](const KernelArguments& args) {
                                                                auto out = std::make_shared<KernelData>();
                                                                out->kind = KernelData::Kind::PointF;
                                                                out->floats = {static_cast<float>(args.Parameter("value"))};
                                                                return std::shared_ptr<const KernelData>(out);
                                                              }});
}

// "knob" depends on no other node, so it runs without an image, while "size" pulls in "source".
const std::string kSmallGraph = R"({"graph": {
  "source": {"kernel": "source"},
  "size": {"kernel": "size", "inputs": {"input": "source"}},
  "knob": {"kernel": "test.parameter", "inputs": {"value": {"value": 3}}}
}})";

// The brackets are balanced, so the text is well-formed JSON and its depth is the reason to refuse
// it.
std::string Nested(int depth) {
  return R"({"graph": {"deep": {"kernel": "source", "inputs": {"input": )" + std::string(std::size_t(depth), '[') +
         std::string(std::size_t(depth), ']') + "}}}}";
}

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ArgumentException& e) {
    return e.what();
  }
  // This text holds none of the words looked for below, so a load that wrongly succeeds fails the
  // check too.
  return "no ArgumentException";
}

class SessionWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestKernels();
    Load(session, kSmallGraph);
    const Picture picture = Photo(8, 6);
    session.SetImage("source", ImageWrapperARGB(8, 6, 32, picture.bytes));
  }
  SessionWrapper session;
};

}  // namespace

TEST_F(SessionWrapperTest, LoadGraphNamesWhatIsWrong) {
  const struct {
    const char* what;
    std::string graph;
    std::int64_t sizeOffset;
    const char* named;
  } cases[] = {
      {"bad JSON", R"({"graph": {"a": {"kernel": "source"})", 0, "not valid JSON"},
      {"nested too deep", Nested(200), 0, "not valid JSON"},
      {"unknown kernel", R"({"graph": {"blur": {"kernel": "gaussian"}}})", 0, "\"blur\""},
      {"no kernel", R"({"graph": {"blur": {"inputs": {}}}})", 0, "\"blur\""},
      {"dangling input", R"({"graph": {"size": {"kernel": "size", "inputs": {"input": "nowhere"}}}})", 0, "\"size\""},
      {"missing input", R"({"graph": {"size": {"kernel": "size"}}})", 0, "\"size\""},
      {"input the kernel does not take", R"({"graph": {"s": {"kernel": "source", "inputs": {"levels": "x"}}}})", 0, "\"s\""},
      {"cycle", R"({"graph": {"ring": {"kernel": "size", "inputs": {"input": "ring"}}}})", 0, "\"ring\""},
      {"longer cycle", R"({"graph": {"a": {"kernel": "size", "inputs": {"input": "b"}},
                                     "b": {"kernel": "size", "inputs": {"input": "a"}},
                                     "c": {"kernel": "size", "inputs": {"input": "a"}}}})", 0, "cycle"},
      {"wrong size", kSmallGraph, 1, "UTF-16"},
      {"parameter pointing at nothing", R"({"params": {"fade": "source->density"}, "graph": {"source": {"kernel": "source"}}})", 0, "\"source\""},
      {"no graph", R"({"name": "x"})", 0, "\"graph\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The offset is 0 except in the wrong-size case, where the announced length is one more than
    // the real one.
    const std::string message = MessageOf([&] { session.LoadGraph(c.graph, SessionWrapper::Utf16Length(c.graph) + c.sizeOffset); });
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
  }
  // The graph loaded before still runs.
  session.run("knob", false);
  EXPECT_EQ(session.GetPointFBuffer("knob"), std::vector<float>{3.0f});
}

TEST_F(SessionWrapperTest, TheSizeCountsUtf16CodeUnits) {
  const std::string graph = R"({"name": "é😀", "graph": {"source": {"kernel": "source"}}})";
  // In UTF-8 é takes 2 bytes and the emoji 4; in UTF-16 they take 1 unit and 2, so the length is
  // the byte count less 3. Passing the byte count itself is refused.
  EXPECT_EQ(SessionWrapper::Utf16Length(graph), static_cast<std::int64_t>(graph.size()) - 1 - 2);
  EXPECT_NO_THROW(session.LoadGraph(graph, SessionWrapper::Utf16Length(graph)));
  EXPECT_THROW(session.LoadGraph(graph, static_cast<std::int64_t>(graph.size())), ArgumentException);
}

TEST_F(SessionWrapperTest, SetKernelTakesNumbersAndInvariantTexts) {
  const struct {
    std::function<void()> set;
    float expected;
  } cases[] = {
      {[&] { session.SetKernel("knob->value", 7); }, 7.0f},
      {[&] { session.SetKernel("knob->value", "2.5"); }, 2.5f},
      {[&] { session.SetKernel("knob->value", " -12 "); }, -12.0f},
      {[&] { session.SetKernel("knob->value", "1e2"); }, 100.0f},
  };
  for (const auto& c : cases) {
    c.set();
    session.run("knob", false);
    EXPECT_EQ(session.GetPointFBuffer("knob"), std::vector<float>{c.expected});
  }
}

TEST_F(SessionWrapperTest, SetKernelNeedsAnExistingNodeParameterAndNumber) {
  // In turn: no such node, no such parameter, no arrow with a parameter name, and an input that
  // takes a node rather than a number.
  EXPECT_THROW(session.SetKernel("nowhere->value", 1), ArgumentException);
  EXPECT_THROW(session.SetKernel("knob->density", 1), ArgumentException);
  EXPECT_THROW(session.SetKernel("knob", 1), ArgumentException);
  EXPECT_THROW(session.SetKernel("size->input", 1), ArgumentException);
  for (const char* text : {"", "2,5", "abc", "1.5x", "nan", "inf"}) EXPECT_THROW(session.SetKernel("knob->value", text), ArgumentException) << text;
  // None of the refused calls may touch the value, so the graph's own 3 is still there.
  session.run("knob", false);
  EXPECT_EQ(session.GetPointFBuffer("knob"), std::vector<float>{3.0f});
}

TEST_F(SessionWrapperTest, OutputsExistOnlyForWhatTheLastRunComputed) {
  EXPECT_THROW(session.GetPointFBuffer("knob"), InvalidOperationException);
  session.run("knob", false);
  EXPECT_EQ(session.GetPointFBuffer("knob"), std::vector<float>{3.0f});
  EXPECT_THROW(session.GetImage("source"), InvalidOperationException);  // not needed by "knob"
  // A new run replaces the outputs of the one before: "source" can now be read as an input "size"
  // needed, and "knob" is gone.
  session.run("size", false);
  EXPECT_EQ(session.GetImage("source").size(), 8u * 6u * 4u);
  EXPECT_THROW(session.GetPointFBuffer("knob"), InvalidOperationException);
  EXPECT_THROW(session.GetARGBBuffer("source"), InvalidOperationException);  // another kind
  EXPECT_THROW(session.GetImage("nowhere"), InvalidOperationException);
  // With true the run does not keep what it computed on the way, so "source" cannot be read after
  // it.
  session.run("size", true);
  EXPECT_THROW(session.GetImage("source"), InvalidOperationException);
}

TEST_F(SessionWrapperTest, OutputsAreCopies) {
  session.run("source", false);
  std::vector<std::uint8_t> first = session.GetImage("source");
  first.assign(first.size(), 0);
  // The photo is opaque, so its bytes cannot all be 0; equality would mean the caller had changed
  // the session's own data.
  EXPECT_NE(session.GetImage("source"), first);
}

TEST_F(SessionWrapperTest, AMissingImageFailsTheRunAndKeepsNothing) {
  SessionWrapper fresh;
  Load(fresh, kSmallGraph);
  // The node exists but its image was not set, which is an InvalidOperationException; a name the
  // graph lacks, as in the last check, is an ArgumentException.
  EXPECT_THROW(fresh.run("size", false), InvalidOperationException);
  EXPECT_THROW(fresh.GetImage("source"), InvalidOperationException);
  EXPECT_THROW(fresh.run("nowhere", false), ArgumentException);
}

TEST(KernelRegistryTest, ANameIsRegisteredOnce) {
  // There is no fixture here to register the kernel, so the test does it itself and also works
  // when run alone.
  RegisterTestKernels();
  const auto first = KernelRegistry::Find("test.parameter");
  EXPECT_FALSE(KernelRegistry::Register("test.parameter", KernelDefinition{}));
  EXPECT_EQ(KernelRegistry::Find("test.parameter"), first);
  EXPECT_FALSE(KernelRegistry::Register("vertexGenerator", KernelDefinition{}));
  EXPECT_EQ(KernelRegistry::Find("no such kernel"), nullptr);
}
