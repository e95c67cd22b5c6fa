// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/KeyGuardian.h"

#include <cwchar>
#include <vector>

namespace desktop::win32 {
namespace {

// How long the go-between may take to start the guardian.
constexpr DWORD kHandOffMs = 10000;
// The pipe's buffer: 8,192 key events, far more than a guardian that reads
// ever leaves unread.
constexpr DWORD kPipeBuffer = 16384;

HANDLE inheritable(HANDLE handle, DWORD access) {
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, access,
                       TRUE, 0))
    return nullptr;
  return copy;
}

}  // namespace

std::wstring keyGuardProgram() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  if (length == 0 || length >= path.size()) return {};
  std::wstring folder(path.data(), length);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  const std::wstring program = folder + L"keyguard.exe";
  const DWORD attributes = GetFileAttributesW(program.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return {};
  return program;
}

// Quirvenc's end of one guardian's pipe, and the guardian's process.
class KeyGuardian::PipeLink : public keyguard::Link {
 public:
  PipeLink(KeyGuardian& owner, HANDLE pipe, HANDLE process, DWORD id)
      : owner_(owner), pipe_(pipe), process_(process) {
    owner_.live_ = this;
    owner_.processId_ = id;
  }
  // The guardian sees the pipe break, releases what it was told is down
  // (nothing, at a normal end) and leaves.
  ~PipeLink() override {
    CloseHandle(pipe_);
    CloseHandle(process_);
    if (owner_.live_ == this) {
      owner_.live_ = nullptr;
      owner_.processId_ = 0;
    }
  }
  // The pipe never waits: a full one takes nothing and says so.
  bool send(const unsigned char* bytes, std::size_t count) override {
    DWORD written = 0;
    return WriteFile(pipe_, bytes, DWORD(count), &written, nullptr) && written == count;
  }
  void discard() override {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 1000);
  }
  bool ended() const { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }

 private:
  KeyGuardian& owner_;
  HANDLE pipe_;
  HANDLE process_;
};

KeyGuardian::KeyGuardian(std::wstring program, std::function<void()> lost)
    : program_(std::move(program)) {
  keeper_ =
      std::make_unique<keyguard::Keeper>([this] { return startOne(); }, std::move(lost));
}

KeyGuardian::~KeyGuardian() {
  keeper_.reset();
}

void KeyGuardian::check() {
  if (live_ && live_->ended()) keeper_->guardianEnded();
}

std::unique_ptr<keyguard::Link> KeyGuardian::startOne() {
  if (program_.empty()) return nullptr;
  const std::wstring name = L"\\\\.\\pipe\\keyguard-" +
                            std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(++serial_);
  // Message mode: a key event goes whole or not at all; no waiting: a
  // guardian that stops reading never holds up the window thread.
  HANDLE pipe =
      CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                       PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_NOWAIT |
                           PIPE_REJECT_REMOTE_CLIENTS,
                       1, kPipeBuffer, 0, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return nullptr;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd =
      CreateFileW(name.c_str(), GENERIC_READ, 0, &inherit, OPEN_EXISTING, 0, nullptr);
  HANDLE self = inheritable(GetCurrentProcess(), SYNCHRONIZE);
  HANDLE handOff = nullptr;
  DWORD guardianId = 0;
  if (readEnd != INVALID_HANDLE_VALUE && self) {
    // The go-between passes both handles on to the guardian, then ends
    // with the guardian's process id as its exit code.
    std::wstring commandLine = L"\"" + program_ + L"\" --hand-off " +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(self)) +
                               L" " +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(readEnd));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_FORCEOFFFEEDBACK;  // no busy cursor for it
    PROCESS_INFORMATION process{};
    // Out of Quirvenc's job where the job allows it.
    bool started = false;
    for (DWORD flags : {DWORD(CREATE_BREAKAWAY_FROM_JOB), DWORD(0)}) {
      started =
          CreateProcessW(program_.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         flags | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
      if (started) break;
    }
    if (started) {
      CloseHandle(process.hThread);
      handOff = process.hProcess;
      DWORD code = 0;
      if (WaitForSingleObject(handOff, kHandOffMs) == WAIT_OBJECT_0 &&
          GetExitCodeProcess(handOff, &code))
        guardianId = code;
      else
        TerminateProcess(handOff, 1);
      CloseHandle(handOff);
    }
  }
  if (readEnd != INVALID_HANDLE_VALUE) CloseHandle(readEnd);
  if (self) CloseHandle(self);
  HANDLE guardian = guardianId
                        ? OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, guardianId)
                        : nullptr;
  if (!guardian) {
    CloseHandle(pipe);
    return nullptr;
  }
  return std::make_unique<PipeLink>(*this, pipe, guardian, guardianId);
}

}  // namespace desktop::win32
