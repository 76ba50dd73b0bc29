#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "editor/ChunkedStreamBuf.h"
#include "editor/SharedMessageSink.h"

using namespace vantrel::editor;

// Collects the chunks a ChunkedStreamBuf hands on, through a unitbuf stream like the editor's.
struct ChunkRecorder {
    std::vector<std::string> chunks;
    int partialCalls = 0;
    ChunkedStreamBuf buffer{
        [this](const char* text, std::size_t length) { chunks.emplace_back(text, length); },
        [this] { ++partialCalls; }, 32};
    std::ostream out{&buffer};
    ChunkRecorder() { out.setf(std::ios_base::unitbuf); }
};

// A line written in many output operations reaches the sink as one chunk at its line end;
// several lines written in one operation go together.
TEST(ChunkedStreamBuf, HandsOnWholeLines) {
    ChunkRecorder r;
    r.out << "PointSet: ";
    for (int i = 0; i < 3; ++i) r.out << "(" << i << "," << -i << ")";
    EXPECT_TRUE(r.chunks.empty());
    EXPECT_GT(r.partialCalls, 0);
    r.out << "\n\n";
    r.out << "one\ntwo\nthree";
    EXPECT_EQ(r.chunks, (std::vector<std::string>{"PointSet: (0,0)(1,-1)(2,-2)\n\n", "one\ntwo\n"}));
    EXPECT_TRUE(r.buffer.HasPending());
    r.buffer.FlushAll();
    EXPECT_EQ(r.chunks.back(), "three");
    EXPECT_FALSE(r.buffer.HasPending());
    r.buffer.FlushAll();  // nothing left: no empty chunk
    EXPECT_EQ(r.chunks.size(), 3u);
}

// An unfinished line longer than the limit is handed on without waiting for its end, and
// destroying the buffer hands on what is left; nothing is lost or reordered.
TEST(ChunkedStreamBuf, LongUnfinishedLinesAndDestruction) {
    std::string received;
    std::vector<std::size_t> sizes;
    {
        ChunkedStreamBuf buffer(
            [&](const char* text, std::size_t length) {
                received.append(text, length);
                sizes.push_back(length);
            },
            nullptr, 32);
        std::ostream out(&buffer);
        out.setf(std::ios_base::unitbuf);
        for (int i = 0; i < 10; ++i) out << "abcd";  // 40 characters, no line end
        out << "\nrest";
    }
    EXPECT_EQ(received, "abcdabcdabcdabcdabcdabcdabcdabcdabcdabcd\nrest");
    EXPECT_EQ(sizes, (std::vector<std::size_t>{32, 9, 4}));
}

// The worker's buffer: whole lines are taken while it writes, the rest at the end, and text
// written from several threads at once is neither lost nor torn within one write.
TEST(SharedMessageSink, TakesLinesWhileAnotherThreadWrites) {
    SharedMessageSink buffer;
    buffer.Message("one\ntw");
    EXPECT_EQ(buffer.TakeLines(), "one\n");
    EXPECT_EQ(buffer.TakeLines(), "");
    buffer.Error("o");
    EXPECT_EQ(buffer.TakeAll(), "two");

    const std::string line(40, 'x');
    std::thread writers[2];
    for (std::thread& writer : writers)
        writer = std::thread([&buffer, &line] {
            for (int i = 0; i < 2000; ++i) buffer.Message(line + "\n");
        });
    std::string taken;
    for (int i = 0; i < 100; ++i) taken += buffer.TakeLines();
    for (std::thread& writer : writers) writer.join();
    taken += buffer.TakeAll();
    EXPECT_EQ(taken.size(), 4000 * (line.size() + 1));
    for (std::size_t at = 0; at < taken.size(); at += line.size() + 1)
        ASSERT_EQ(taken.compare(at, line.size() + 1, line + "\n"), 0);
}
