#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gui/ChunkedStreamBuf.h"

// Each output operation of a unitbuf stream reaches the sink as one chunk, whatever its length,
// and nothing is lost or reordered.
TEST(ChunkedStreamBuf, OneChunkPerOutputOperation) {
    std::vector<std::string> chunks;
    {
        ChunkedStreamBuf buffer(
            [&chunks](const char* text, std::size_t length) { chunks.emplace_back(text, length); }, 16);
        std::ostream out(&buffer);
        out.setf(std::ios_base::unitbuf);
        out << "short\n";
        out << 12345;
        out << std::string(40, 'x');   // longer than the buffer
        out << "(" << -7 << ")";
    }
    const std::vector<std::string> expected = {"short\n", "12345", std::string(40, 'x'), "(", "-7", ")"};
    EXPECT_EQ(chunks, expected);
}

// Without unitbuf text collects until it does not fit or the stream is flushed or destroyed.
TEST(ChunkedStreamBuf, CollectsUntilFullOrFlushed) {
    std::string received;
    int calls = 0;
    {
        ChunkedStreamBuf buffer(
            [&](const char* text, std::size_t length) {
                received.append(text, length);
                ++calls;
            },
            8);
        std::ostream out(&buffer);
        out << "abc" << "def";
        EXPECT_EQ(calls, 0);
        out << "ghij";   // does not fit: the buffered text goes, then this text whole
        EXPECT_EQ(received, "abcdefghij");
        EXPECT_EQ(calls, 2);
        out << "tail";
        out.flush();
        EXPECT_EQ(received, "abcdefghijtail");
        out << "end";
    }
    EXPECT_EQ(received, "abcdefghijtailend");
}
