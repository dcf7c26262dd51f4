/*
 * Checks a buffer that gathers text for a sink callback: appended lines go out once the held bytes
 * reach the flush threshold, and bytes written in place must be committed within the room Reserve
 * gave.
 */
#include "core/flushbuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace quill;

namespace {

// Lines appended one by one, flushed between lines when full, then at the end.
std::vector<std::string> Pieces(const std::vector<std::string>& lines, std::size_t flushBytes) {
    std::vector<std::string> pieces;
    // Each call of the sink becomes one piece, so the result shows exactly where the buffer cut
    // the text.
    FlushBuffer buffer([&](std::string_view bytes) { pieces.emplace_back(bytes); }, flushBytes);
    for (const std::string& line : lines) {
        buffer.Append(line);
        buffer.FlushWhenFull();
    }
    buffer.Flush();
    return pieces;
}

} // namespace

TEST(FlushBuffer, HandsOnWholeLinesOnceTheThresholdIsReached) {
    const std::string big(10'000, 'x'); // more than the buffer's room
    struct Case {
        std::vector<std::string> lines;
        std::size_t flushBytes;
        std::vector<std::string> pieces;
    } cases[] = {
        {{}, 8, {""}},
        {{"ab\n", "cd\n"}, 8, {"ab\ncd\n"}},
        {{"abcd\n", "efgh\n", "ij\n"}, 8, {"abcd\nefgh\n", "ij\n"}},
        {{"abcdefgh\n", "i\n"}, 8, {"abcdefgh\n", "i\n"}},
        {{"a\n", big, "b\n"}, 8, {"a\n", big, "b\n"}},
    };
    // With 8 bytes, "abcd\n" (5) stays held and adding "efgh\n" makes 10, so both go out together;
    // a lone 9-byte line goes at once; no lines still gives one empty piece from the final Flush;
    // held "a\n" leaves alone before the oversized line.
    for (const Case& c : cases)
        EXPECT_EQ(Pieces(c.lines, c.flushBytes), c.pieces) << c.lines.size() << " lines";
}

TEST(FlushBuffer, CommitsOnlyWithinTheReservedRoom) {
    std::string out;
    FlushBuffer buffer([&](std::string_view bytes) { out += bytes; }, 16);
    char* at = buffer.Reserve(4);
    at[0] = 'a';
    at[1] = 'b';
    buffer.Commit(at + 2); // less than reserved
    at = buffer.Reserve(3);
    // One past the reserved three and one before the start both throw, and the expected "abc"
    // requires the reservation to stay usable afterwards.
    EXPECT_THROW(buffer.Commit(at + 4), std::out_of_range);
    EXPECT_THROW(buffer.Commit(at - 1), std::out_of_range);
    at[0] = 'c';
    buffer.Commit(at + 1);
    buffer.Flush();
    EXPECT_EQ(out, "abc");
}
