/*
 * Checks how a program start becomes an ActivationRequest and how a later start hands its request
 * to the running instance over a Unix socket. The first tests cover reading requests from
 * arguments and from their message text. The socket tests work in temporary folders, with one
 * instance listening and other starts played by Send or by raw bytes. Requests arrive through a
 * callback and are kept behind a mutex, so it may run on another thread than the test's.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/Activation.h"
#include "shell/SingleInstance.h"
#include "tests/support/TempDirectory.h"

using namespace LumivaPro;

namespace {

TEST(ActivationRequestTest, ArgumentsNameALaunchAFileOrAnAddress) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<ActivationRequest> expected;
  };
  // Options such as --headless are passed over and a relative path is resolved against the folder
  // given, so pictures/a.png becomes /home/u/pictures/a.png. Paths are normalised and %20 is
  // decoded. A file address may name no host or localhost. Another host, an encoded zero byte or a
  // line break gives no request at all, rather than a plain launch.
  const std::vector<Case> cases = {
      {{}, ActivationRequest{}},
      {{"--headless"}, ActivationRequest{}},
      {{"--headless", "pictures/a.png"}, ActivationRequest{ActivationKind::File, "/home/u/pictures/a.png"}},
      {{"/tmp/../tmp/b c.jpg"}, ActivationRequest{ActivationKind::File, "/tmp/b c.jpg"}},
      {{"file:///tmp/b%20c.jpg"}, ActivationRequest{ActivationKind::File, "/tmp/b c.jpg"}},
      {{"file://localhost/tmp/x.png"}, ActivationRequest{ActivationKind::File, "/tmp/x.png"}},
      {{"file://server/share/x.png"}, std::nullopt},
      {{"file:///tmp/a%00b.png"}, std::nullopt},
      {{"LumivaPro:open?InputToken=abc"}, ActivationRequest{ActivationKind::Protocol, "LumivaPro:open?InputToken=abc"}},
      {{"a\nb.png"}, std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.arguments.empty() ? "(none)" : test.arguments.back());
    EXPECT_EQ(ActivationRequest::FromArguments(test.arguments, "/home/u"), test.expected);
  }
}

TEST(ActivationRequestTest, TheMessageFormIsReadStrictly) {
  for (const auto& request : {ActivationRequest{}, ActivationRequest{ActivationKind::File, "/tmp/x y.png"},
                              ActivationRequest{ActivationKind::Protocol, "lumivapro:?InputToken=t"}})
    EXPECT_EQ(ActivationRequest::Parse(request.Serialize()), request);
  // The form is a kind, a line break and a target. These fail in turn for: no text, no separator,
  // an empty target, a relative path, a launch with a target, a foreign scheme, an unknown kind
  // and a second line break.
  for (std::string_view bad : {"", "file", "file\n", "file\nrelative.png", "launch\n/x", "protocol\nhttp://x",
                               "exec\n/bin/sh", "file\n/a\nb"})
    EXPECT_FALSE(ActivationRequest::Parse(bad)) << bad;
}

TEST(ActivationRequestTest, TheInputTokenIsTheFirstOfItsName) {
  // The first InputToken wins and is decoded, so a%2Fb reads as a/b. The same text inside a file
  // path is not a token.
  ActivationRequest request{ActivationKind::Protocol, "lumivapro:share?x=1&InputToken=a%2Fb&InputToken=c#f"};
  EXPECT_EQ(request.InputToken(), "a/b");
  EXPECT_EQ((ActivationRequest{ActivationKind::Protocol, "lumivapro:share"}).InputToken(), "");
  EXPECT_EQ((ActivationRequest{ActivationKind::File, "/x?InputToken=a"}).InputToken(), "");
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The optional tells an unset variable from one set to an empty text, so TearDown can put back
    // either state.
    if (const char* value = std::getenv("XDG_RUNTIME_DIR")) saved = value;
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    // Asked for after the variable is changed, so that a path derived from it falls in the
    // temporary folder.
    socket = SingleInstance::SocketPath(local.Path());
  }
  void TearDown() override {
    if (saved) ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
  }

  // Gives null when another instance already listens on the socket.
  std::unique_ptr<SingleInstance> ListenRecording() {
    return SingleInstance::Listen(socket, [this](ActivationRequest request) {
      std::lock_guard lock(mutex);
      received.push_back(std::move(request));
    });
  }
  std::vector<ActivationRequest> Received() {
    std::lock_guard lock(mutex);
    return received;
  }
  // Sends raw bytes as another start would, and says whether the instance answered.
  bool SendRaw(const std::string& bytes) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte is held back, so the path stays terminated.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    // The sending side is shut by now, so the instance sees where the message ends. One byte back
    // is an answer; a connection closed without one makes recv return 0, which counts as dropped.
    char answer = 0;
    bool answered = ::recv(fd, &answer, 1, 0) == 1;
    ::close(fd);
    return answered;
  }

  Lumiva::Testing::TempDirectory runtime;
  Lumiva::Testing::TempDirectory local;
  std::filesystem::path socket;
  std::optional<std::string> saved;
  std::mutex mutex;
  std::vector<ActivationRequest> received;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsActivationToTheFirst) {
  auto first = ListenRecording();
  ASSERT_TRUE(first);
  EXPECT_FALSE(ListenRecording());
  ActivationRequest file{ActivationKind::File, "/tmp/picture.png"};
  // Received is read below without any waiting, so the handler must have run by the time Send
  // reports Delivered.
  EXPECT_EQ(SingleInstance::Send(socket, file), SingleInstance::HandOver::Delivered);
  EXPECT_EQ(SingleInstance::Send(socket, ActivationRequest{}), SingleInstance::HandOver::Delivered);
  EXPECT_EQ(Received(), (std::vector<ActivationRequest>{file, ActivationRequest{}}));
  // Another local folder is another instance.
  Lumiva::Testing::TempDirectory other;
  EXPECT_NE(SingleInstance::SocketPath(other.Path()), socket);
  first.reset();
  EXPECT_EQ(SingleInstance::Send(socket, file), SingleInstance::HandOver::NoInstance);
}

TEST_F(SingleInstanceTest, BadMessagesAreDroppedAndTheInstanceKeepsServing) {
  auto first = ListenRecording();
  ASSERT_TRUE(first);
  // A message starts with its length in four bytes, highest first. This one announces 65537 and
  // sends 100. The list of characters is needed because a string literal would end at its first
  // zero byte.
  std::string oversize({'\x00', '\x01', '\x00', '\x01'});
  EXPECT_FALSE(SendRaw(oversize + std::string(100, 'x')));
  // The length is right here, since "exec\n/bin" has 9 bytes, so it is the unknown kind that gets
  // the message dropped.
  EXPECT_FALSE(SendRaw(std::string({'\x00', '\x00', '\x00', '\x09'}) + "exec\n/bin"));
  // Announces 64 bytes and sends 11, so the message ends too early.
  EXPECT_FALSE(SendRaw(std::string({'\x00', '\x00', '\x00', '\x40'}) + "file\n/short"));
  EXPECT_TRUE(Received().empty());
  EXPECT_EQ(SingleInstance::Send(socket, ActivationRequest{}), SingleInstance::HandOver::Delivered);
  EXPECT_EQ(Received().size(), 1u);
}

TEST_F(SingleInstanceTest, ASocketLeftByADeadInstanceIsReplaced) {
  // What a killed instance leaves: the socket file with nobody listening.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  // Binding creates the socket file, and closing the descriptor does not remove it. Connecting
  // then fails, which Send reports as NoInstance. A plain bind on that path would fail too, so
  // Listen has to clear the file away.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  EXPECT_EQ(SingleInstance::Send(socket, ActivationRequest{}), SingleInstance::HandOver::NoInstance);
  auto next = ListenRecording();
  ASSERT_TRUE(next);
  EXPECT_EQ(SingleInstance::Send(socket, ActivationRequest{}), SingleInstance::HandOver::Delivered);
}

TEST_F(SingleInstanceTest, AnInstanceThatNeverAnswersEndsTheWait) {
  // Listening but never accepting: the connection is queued and nothing answers.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  // The system completes the connection from the backlog, so Send gets past connecting and gives
  // up after 20 ms. NoAnswer keeps this case apart from nobody listening.
  EXPECT_EQ(SingleInstance::Send(socket, ActivationRequest{}, std::chrono::milliseconds(20)),
            SingleInstance::HandOver::NoAnswer);
  ::close(fd);
  ::unlink(socket.c_str());
}

}  // namespace
