// The "KiCAD S-expr" parts' identities: SHA-256 against the standard's own
// digests, every compression function this processor runs against the
// portable one, the
// identities of chosen references pinned (worked out apart, with Python's
// hashlib and uuid), the decimal digits they and the nets' codes are
// written with, and whole files: the same records give the same file
// on any day but for its date, and a part keeps its identity when other
// parts come and go. KiCad links a board's footprints to the parts by these
// identities, so none of the pinned values may ever change.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "expected_file.h"
#include "kicad_sexpr_reader.h"
#include "settable_clock.h"
#include "sexpr/cursor.h"
#include "sexpr/part_identity.h"
#include "sexpr/sha256.h"
#include "test_files.h"

namespace {

// The portable function, and the processor's own where it has one.
std::vector<std::pair<const char*, morv::Sha256Compress>> compressions() {
    std::vector<std::pair<const char*, morv::Sha256Compress>> all = {{"portable", morv::sha256CompressPortable}};
    if (morv::fastestSha256Compress() != morv::sha256CompressPortable)
        all.emplace_back("processor's SHA instructions", morv::fastestSha256Compress());
    return all;
}

std::vector<std::pair<const char*, morv::Sha256CompressLanes>> laneCompressions() {
    std::vector<std::pair<const char*, morv::Sha256CompressLanes>> all = {
        {"portable", morv::sha256CompressLanesPortable}};
    if (morv::fastestSha256CompressLanes() != morv::sha256CompressLanesPortable)
        all.emplace_back("processor's SHA instructions", morv::fastestSha256CompressLanes());
    return all;
}

std::string hex(const unsigned char* bytes, size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) text += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 0xF]};
    return text;
}

// The digest of message, added in pieces of `piece` bytes (0: at once).
std::string sha256Hex(const std::string& message, size_t piece) {
    morv::Sha256 hash;
    morv::beginSha256(&hash);
    const size_t step = piece == 0 ? message.size() + 1 : piece;
    for (size_t at = 0; at < message.size(); at += step)
        morv::addSha256(&hash, message.data() + at, std::min(step, message.size() - at));
    unsigned char digest[morv::kSha256DigestSize];
    morv::finishSha256(&hash, digest);
    return hex(digest, sizeof digest);
}

std::string allBytesFourTimes() {
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

TEST(Sha256, GivesTheStandardsDigestsInAnyPieces) {
    const struct {
        std::string message;
        const char* digest;
    } kDigests[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {allBytesFourTimes(), "785b0751fc2c53dc14a4ce3d800e69ef9ce1009eb327ccf458afe09c242c26c9"},
    };
    for (const auto& row : kDigests) {
        SCOPED_TRACE(std::to_string(row.message.size()) + " bytes");
        for (size_t piece : {0, 1, 7, 63, 64, 65, 1000})
            EXPECT_EQ(sha256Hex(row.message, piece), row.digest) << "pieces of " << piece;
    }
}

// The library compresses with whichever function the processor runs
// fastest; each must leave the same state as the portable one, from any
// state, for one block or several at once.
TEST(Sha256, EveryCompressionGivesThePortableState) {
    std::mt19937 random(20261222u);
    for (int round = 0; round < 200; ++round) {
        uint32_t start[8];
        for (uint32_t& word : start) word = static_cast<uint32_t>(random());
        unsigned char blocks[3 * morv::kSha256BlockSize];
        for (unsigned char& byte : blocks) byte = static_cast<unsigned char>(random());
        const size_t count = 1 + static_cast<size_t>(round % 3);
        uint32_t portable[8];
        memcpy(portable, start, sizeof start);
        morv::sha256CompressPortable(portable, blocks, count);
        for (const auto& compression : compressions()) {
            uint32_t state[8];
            memcpy(state, start, sizeof start);
            compression.second(state, blocks, count);
            EXPECT_EQ(memcmp(state, portable, sizeof state), 0) << compression.first << ", round " << round;
        }
    }
    printf("SHA-256 here: %s\n", compressions().back().first);
}

// Each lane of a lanes function from a state and a block of its own, as
// the portable function leaves that state.
TEST(Sha256, EveryLanesCompressionGivesEachLaneThePortableState) {
    std::mt19937 random(20261223u);
    for (int round = 0; round < 200; ++round) {
        uint32_t start[morv::kSha256Lanes][8];
        unsigned char blocks[morv::kSha256Lanes][morv::kSha256BlockSize];
        for (auto& state : start)
            for (uint32_t& word : state) word = static_cast<uint32_t>(random());
        for (auto& block : blocks)
            for (unsigned char& byte : block) byte = static_cast<unsigned char>(random());
        const unsigned char* lanes[morv::kSha256Lanes];
        for (size_t lane = 0; lane < morv::kSha256Lanes; ++lane) lanes[lane] = blocks[lane];
        for (const auto& compression : laneCompressions()) {
            uint32_t states[morv::kSha256Lanes][8];
            memcpy(states, start, sizeof start);
            compression.second(states, lanes);
            for (size_t lane = 0; lane < morv::kSha256Lanes; ++lane) {
                uint32_t portable[8];
                memcpy(portable, start[lane], sizeof portable);
                morv::sha256CompressPortable(portable, blocks[lane], 1);
                EXPECT_EQ(memcmp(states[lane], portable, sizeof portable), 0)
                    << compression.first << ", round " << round << ", lane " << lane;
            }
        }
    }
}

// At every length around the blocks: whole, byte by byte, and in place in
// one block where the message fits.
TEST(Sha256, EveryWayAgreesAtEveryLengthAroundTheBlocks) {
    std::mt19937 random(20261222u);
    std::string message;
    for (size_t length = 0; length <= 300; ++length) {
        const std::string whole = sha256Hex(message, 0);
        EXPECT_EQ(sha256Hex(message, 1), whole) << length;
        if (length <= morv::kSha256OneBlock) {
            unsigned char block[morv::kSha256BlockSize], digest[morv::kSha256DigestSize];
            memcpy(block, message.data(), length);
            morv::sha256OfOneBlock(block, length, digest);
            EXPECT_EQ(hex(digest, sizeof digest), whole) << "one block of " << length;
            unsigned char zeroed[morv::kSha256BlockSize] = {};
            memcpy(zeroed, message.data(), length);
            morv::sha256OfZeroPaddedBlock(zeroed, length, digest);
            EXPECT_EQ(hex(digest, sizeof digest), whole) << "one zero-padded block of " << length;
        }
        message += static_cast<char>(random());
    }
}

// The occurrences' digits and the nets' codes are written where they go,
// as long as decimalLength says: each width and sign, at the cursor, as
// decimalBefore writes them into a buffer.
TEST(Decimal, WrittenInPlaceAsThroughABuffer) {
    std::vector<int64_t> values = {INT64_MAX, INT64_MIN, INT64_MIN + 1};
    for (int64_t power = 1;; power *= 10) {
        values.insert(values.end(), {power - 1, power, -power + 1, -power});
        if (power > INT64_MAX / 10) break;
    }
    for (const int64_t value : values) {
        char digits[morv::kDecimalRoom];
        const char* const start = morv::decimalBefore(digits + sizeof digits, value);
        const std::string expected(start, static_cast<size_t>(digits + sizeof digits - start));
        ASSERT_EQ(morv::decimalLength(value), expected.size()) << value;
        char block[64];
        morv::OutputBuffer out;
        morv::initOutputBuffer(&out, nullptr, block, sizeof block);
        morv::sexpr::Cursor cursor = morv::sexpr::openCursor(&out);
        morv::sexpr::put(cursor, "(");
        morv::sexpr::putDecimal(cursor, value);
        morv::sexpr::put(cursor, ")");
        morv::sexpr::closeCursor(cursor);
        EXPECT_EQ(std::string(block, out.used), "(" + expected + ")");
    }
}

struct Pinned {
    std::string reference; // the host's bytes
    uint32_t occurrence;
    const char* identity;
};

const Pinned kPinned[] = {
    {"R1", 0, "b7ea1f6a-6d0c-885c-bd08-4bb6b1134f39"},
    {"U3", 0, "fc73e83c-33ed-8e00-8a23-2a5018830bd7"},
    {"R1", 1, "0d87181a-8157-8b8b-b1cc-42c006aa59e1"},
    {"R1", 10, "82302e29-cf93-8803-a325-31580e2984b1"},
    {"R1", 2147483646, "b44eaf48-9d02-8d58-b938-ea4b2248a573"},
    {"7", 0, "0d6bbc02-e3b2-803d-91af-38aafcfdda76"},          // a null or empty prefix
    {"\xB5" "1", 0, "7dadebc5-0575-8ba3-a52d-11c270b3593a"},    // not UTF-8: Windows-1252's µ
    {"R-2147483648", 0, "849c2f99-cdf9-85f8-a84b-28c2e31acba0"},
    {"CONNECTOR_J1", 0, "7caccef1-cc5e-810b-9283-d8f362f07e78"},
    // The namespace, 37 bytes, the NUL and "0" fill one block to its limit;
    // a byte more takes two.
    {std::string(36, 'J') + "1", 0, "af6d7f32-ef5f-897b-8eec-9afb186731b3"},
    {std::string(37, 'J') + "1", 0, "6e5645af-1763-800f-8897-ecfaaa804f10"},
    {std::string(100, 'X') + "1", 0, "dff582d3-802d-8172-a2c5-25e30a76135a"},
};

// A reference's bytes as a head: byte i in bits 8i to 8i + 7.
uint64_t headOf(const std::string& bytes) {
    uint64_t head = 0;
    for (size_t i = 0; i < bytes.size(); ++i) head |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return head;
}

TEST(PartIdentity, PinnedValues) {
    for (const Pinned& row : kPinned) {
        char identity[morv::sexpr::kPartIdentityLength];
        morv::sexpr::partIdentityOfBytes(row.reference.data(), row.reference.size(), row.occurrence, identity);
        EXPECT_EQ(std::string(identity, sizeof identity), row.identity) << row.reference << " #" << row.occurrence;
        if (row.reference.size() > morv::sexpr::kPartHeadBytes) continue;
        morv::sexpr::partIdentityOfHead(headOf(row.reference), row.reference.size(), row.occurrence, identity);
        EXPECT_EQ(std::string(identity, sizeof identity), row.identity) << "head of " << row.reference;
    }
}

// Every length a head holds, bytes of every kind, occurrences of one digit
// to ten.
TEST(PartIdentity, OfAHeadIsThatOfItsBytes) {
    const std::string bytes = "R\xB5\"9 x\x01\xFF";
    for (size_t length = 0; length <= morv::sexpr::kPartHeadBytes; ++length) {
        const std::string reference = bytes.substr(0, length);
        for (uint32_t occurrence : {0u, 9u, 10u, 65535u, 4294967295u}) {
            char fromHead[morv::sexpr::kPartIdentityLength], fromBytes[morv::sexpr::kPartIdentityLength];
            morv::sexpr::partIdentityOfHead(headOf(reference), length, occurrence, fromHead);
            morv::sexpr::partIdentityOfBytes(reference.data(), length, occurrence, fromBytes);
            EXPECT_EQ(std::string(fromHead, sizeof fromHead), std::string(fromBytes, sizeof fromBytes))
                << length << " bytes #" << occurrence;
        }
    }
}

// Batches of every size up to a full one, the lanes' groups and what is
// left over: each part as partIdentityOfHead gives it.
TEST(PartIdentity, InABatchAsEachAlone) {
    std::mt19937 random(20261224u);
    for (size_t count = 0; count <= morv::sexpr::kPartBatch; ++count) {
        uint64_t heads[morv::sexpr::kPartBatch] = {};
        size_t lengths[morv::sexpr::kPartBatch] = {};
        uint32_t occurrences[morv::sexpr::kPartBatch] = {};
        for (size_t i = 0; i < count; ++i) {
            lengths[i] = random() % (morv::sexpr::kPartHeadBytes + 1);
            std::string reference;
            for (size_t at = 0; at < lengths[i]; ++at) reference += static_cast<char>(1 + random() % 255);
            heads[i] = headOf(reference);
            occurrences[i] = random() % 3 == 0 ? static_cast<uint32_t>(random()) : 0;
        }
        char batch[morv::sexpr::kPartBatch][morv::sexpr::kPartIdentityLength];
        morv::sexpr::partIdentitiesOfHeads(heads, lengths, occurrences, count, batch);
        for (size_t i = 0; i < count; ++i) {
            char alone[morv::sexpr::kPartIdentityLength];
            morv::sexpr::partIdentityOfHead(heads[i], lengths[i], occurrences[i], alone);
            EXPECT_EQ(std::string(batch[i], sizeof alone), std::string(alone, sizeof alone))
                << "part " << i << " of " << count;
        }
    }
}

TEST(PartIdentity, OfAReferenceTextIsThatOfItsBytes) {
    const struct {
        const char* prefix;
        int32_t number;
        const char* bytes;
    } kReferences[] = {{"R", 1, "R1"}, {nullptr, 7, "7"}, {"", 7, "7"}, {"\xB5", 1, "\xB5" "1"}, {"R", INT32_MIN, "R-2147483648"}};
    for (const auto& row : kReferences) {
        const morv::ReferenceText reference = morv::makeReferenceText(Component{row.prefix, row.number, "v", nullptr});
        char fromText[morv::sexpr::kPartIdentityLength], fromBytes[morv::sexpr::kPartIdentityLength];
        morv::sexpr::partIdentity(reference, 3, fromText);
        morv::sexpr::partIdentityOfBytes(row.bytes, strlen(row.bytes), 3, fromBytes);
        EXPECT_EQ(std::string(fromText, sizeof fromText), std::string(fromBytes, sizeof fromBytes)) << row.bytes;
    }
}

// Each part's path as KiCad reads it, in file order.
std::vector<std::string> pathsOf(const std::string& file) {
    kicad::Board board;
    std::string error;
    EXPECT_TRUE(kicad::readBoard(file, &board, &error)) << error;
    std::vector<std::string> paths;
    for (const kicad::Part& part : board.parts) paths.push_back(part.path);
    return paths;
}

// The same by reference and occurrence.
std::map<std::pair<std::string, int>, std::string> pathsByReference(const std::string& file) {
    kicad::Board board;
    std::string error;
    EXPECT_TRUE(kicad::readBoard(file, &board, &error)) << error;
    std::map<std::pair<std::string, int>, std::string> paths;
    std::map<std::string, int> seen;
    for (const kicad::Part& part : board.parts) paths[{part.reference, seen[part.reference]++}] = part.path;
    return paths;
}

std::string withoutDate(std::string file) {
    const size_t date = file.find("\n    (date \"");
    EXPECT_NE(date, std::string::npos);
    if (date != std::string::npos) file.erase(date, file.find('\n', date + 1) - date);
    return file;
}

class PartIdentityFile : public ::testing::Test {
protected:
    std::string write(const NetList& netList, int64_t seconds, int32_t offset) {
        setClock(seconds, offset);
        const std::string path = folder.file("out" + std::to_string(files++) + ".net");
        EXPECT_EQ(fnWriteNetList(toUtf16(path).c_str(), &netList), morv::kWritten);
        return readBytes(path);
    }

    TempFolder folder;
    int files = 0;
};

// Seconds apart, years apart, in other time zones: only the date differs,
// and the parts' paths are the pinned identities.
TEST_F(PartIdentityFile, SameRecordsGiveTheSameFileOnAnyDayButForItsDate) {
    NetListBuilder builder;
    builder.component("R", 1, "10k", "R_0603").component("U", 3, "74HC04", "DIP14").component("R", 1, "1k", nullptr)
        .component(nullptr, 7, "tp", "TP").component("\xB5", 1, "4,7 \xB5" "F", "C_0603")
        .net("N", {{"R1", "1"}, {"U3", "7"}, {"7", "1"}});
    const std::string first = write(builder.records(), 1766398800, 3600);
    for (const auto& instant : {std::pair<int64_t, int32_t>{1766398801, 3600}, {1766398800, -28800}, {2082758400, 0}}) {
        const std::string again = write(builder.records(), instant.first, instant.second);
        EXPECT_NE(again, first);
        EXPECT_EQ(withoutDate(again), withoutDate(first));
    }
    // The last from the host's bytes, whatever the character set makes of them.
    EXPECT_EQ(pathsOf(first), (std::vector<std::string>{
                                  "/b7ea1f6a-6d0c-885c-bd08-4bb6b1134f39", "/fc73e83c-33ed-8e00-8a23-2a5018830bd7",
                                  "/0d87181a-8157-8b8b-b1cc-42c006aa59e1", "/0d6bbc02-e3b2-803d-91af-38aafcfdda76",
                                  "/7dadebc5-0575-8ba3-a52d-11c270b3593a"}));
}

// The schematic changes between exports: parts added before the others,
// records reordered, a value changed. Every part still on the board keeps
// its path; the duplicates keep theirs by their order among themselves.
TEST_F(PartIdentityFile, PartsKeepTheirPathsWhenOtherPartsComeAndGo) {
    NetListBuilder before;
    before.component("R", 1, "10k", "R_0603").component("C", 1, "100n", "C_0603").component("C", 2, "1u", "C_0805")
        .component("C", 2, "10u", "C_1206");
    NetListBuilder after;
    after.component("U", 9, "LM358", "SOIC-8").component("C", 2, "1u", "C_0805").component("R", 1, "22k", "R_0603")
        .component("C", 2, "10u", "C_1206").component("J", 1, "Conn", "J");
    const auto was = pathsByReference(write(before.records(), 1766398800, 0));
    const auto is = pathsByReference(write(after.records(), 1766402400, 0));
    for (const auto& kept : {std::pair<std::string, int>{"R1", 0}, {"C2", 0}, {"C2", 1}})
        EXPECT_EQ(is.at(kept), was.at(kept)) << kept.first << " #" << kept.second;
    EXPECT_NE(is.at({"U9", 0}), was.at({"R1", 0})); // a new part's path is new
}

} // namespace
