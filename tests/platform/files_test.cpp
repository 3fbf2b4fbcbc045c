// The data file and log services of the platform layer, on the real file
// system of the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/read_lines.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// Log lines end the way text files do on the system.
#ifdef _WIN32
const std::string LINE_END = "\r\n";
#else
const std::string LINE_END = "\n";
#endif

// A pipe at path with nobody writing into it; "" where none can be made.
std::string make_idle_pipe() {
#ifdef _WIN32
    static HANDLE pipe = INVALID_HANDLE_VALUE;
    const std::string path = "\\\\.\\pipe\\arena-files-test-" + std::to_string(GetCurrentProcessId());
    if (pipe == INVALID_HANDLE_VALUE) {
        pipe = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES,
                                0, 0, 0, nullptr);
    }
    return pipe == INVALID_HANDLE_VALUE ? "" : path;
#else
    return mkfifo("pipe", 0600) == 0 ? "pipe" : "";
#endif
}

void write_bytes(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST(PlatformFiles, OnlyOrdinaryFilesOpen) {
    TempDir dir;
    std::filesystem::create_directory("folder");
    // Nobody writes into the pipe: opening it must not wait for a writer.
    const std::string pipe = make_idle_pipe();
    ASSERT_NE(pipe, "");
    for (const char* path : {"missing", "folder", pipe.c_str(), ""}) {
        SCOPED_TRACE(path);
        uint64_t size = 99;
        EXPECT_EQ(PlatformOpenDataFile(path, &size), nullptr);
        EXPECT_EQ(size, 0u);
    }
    uint64_t size = 99;
    EXPECT_EQ(PlatformOpenDataFile(nullptr, &size), nullptr);
    PlatformCloseFile(nullptr);  // no file: nothing to close
}

TEST(PlatformFiles, ReadsAFileToItsEndInPieces) {
    TempDir dir;
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    write_bytes("data.dat", bytes);
    write_bytes("empty.dat", "");

    uint64_t size = 0;
    FileHandle file = PlatformOpenDataFile("data.dat", &size);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, bytes.size());
    std::vector<uint8_t> got(bytes.size() + 100);
    EXPECT_EQ(PlatformReadFile(file, got.data(), 600), 600u);
    EXPECT_EQ(PlatformReadFile(file, got.data() + 600, got.size() - 600), bytes.size() - 600)
        << "a read past the end delivers what is left";
    EXPECT_EQ(PlatformReadFile(file, got.data(), 10), 0u);
    PlatformCloseFile(file);
    EXPECT_EQ(std::string(got.begin(), got.begin() + static_cast<ptrdiff_t>(bytes.size())), bytes);

    file = PlatformOpenDataFile("empty.dat", &size);
    ASSERT_NE(file, nullptr) << "an empty file is a file";
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(PlatformReadFile(file, got.data(), 10), 0u);
    PlatformCloseFile(file);
    EXPECT_EQ(PlatformReadFile(nullptr, got.data(), 10), 0u);
}

TEST(PlatformFiles, LinesAreAppendedToAFileEmptiedFirst) {
    TempDir dir;
    write_bytes("log.txt", "left over\n");
    ASSERT_TRUE(PlatformEmptyFile("log.txt"));
    EXPECT_EQ(read_file("log.txt"), "");
    EXPECT_TRUE(PlatformAppendLine("log.txt", "first"));
    EXPECT_TRUE(PlatformAppendLine("log.txt", ""));
    EXPECT_TRUE(PlatformAppendLine("new.txt", "made on the first line"));
    EXPECT_TRUE(PlatformAppendLine("log.txt", "last"));
    EXPECT_EQ(read_file("log.txt"), "first" + LINE_END + LINE_END + "last" + LINE_END);
    EXPECT_EQ(read_file("new.txt"), "made on the first line" + LINE_END);
    EXPECT_TRUE(PlatformEmptyFile("fresh.txt"));
    EXPECT_TRUE(std::filesystem::exists("fresh.txt"));

    std::filesystem::create_directory("folder");
    EXPECT_FALSE(PlatformEmptyFile("folder"));
    EXPECT_FALSE(PlatformAppendLine("folder", "lost"));
    EXPECT_FALSE(PlatformAppendLine("no/such/folder.txt", "lost"));
    EXPECT_FALSE(PlatformAppendLine("log.txt", nullptr));
}

}  // namespace
