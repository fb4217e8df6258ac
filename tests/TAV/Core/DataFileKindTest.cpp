// What a data file's first bytes tell of its kind: the formats' own marks, and nothing where a
// format has none or the bytes are too few to tell.
#include "TAV/Core/DataFileKind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// The length comes from size(), so zero bytes inside the head count as data. The span only views
// sHead, which has to outlive the call.
EDataFileKind Recognise(const std::string& sHead)
{
    return RecogniseDataFile(std::span(reinterpret_cast<const uint8_t*>(sHead.data()), sHead.size()));
}

TEST(DataFileKind, TheFirstBytesTellTheKindsThatMarkTheirFiles)
{
    // The s suffix keeps the zero byte; a plain C string would end after the two 0xFF bytes.
    const std::string sStamp = "\xFF\xFF\x00\x14"s; // the stamp of the kit's current version
    // Clump and animation heads are three little-endian words: a type, a size and the stamp. The
    // curve also starts with 0x10, so the first word alone can't mean a model; the third has to
    // hold the stamp as well. Cut-short heads must yield ANY rather than a guess.
    const struct {
        const char* pCase;
        std::string sHead;
        EDataFileKind eKind;
    } cases[] = {
        {"Ogg", "OggS\0\2\0\0"s, EDataFileKind::SOUND},
        {"ASF", "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s, EDataFileKind::MOVIE},
        {"ASF cut short", "\x30\x26\xB2\x75\x8E\x66\xCF\x11"s, EDataFileKind::ANY},
        {"DDS", "DDS |\0\0\0"s, EDataFileKind::TEXTURE},
        {"PNG", "\x89PNG\r\n\x1A\n"s, EDataFileKind::TEXTURE},
        {"JPEG", "\xFF\xD8\xFF\xE0"s, EDataFileKind::TEXTURE},
        {"BMP", "BM\x36\x10\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0"s, EDataFileKind::TEXTURE},
        {"package", "<?xml version"s, EDataFileKind::PACKAGE},
        {"package after a byte-order mark", "\xEF\xBB\xBF<tavPackage>"s, EDataFileKind::PACKAGE},
        {"other XML", "<Effect>"s, EDataFileKind::ANY},
        {"clump", "\x10\0\0\0\x40\0\0\0"s + sStamp, EDataFileKind::MODEL},
        {"animation", "\x1B\0\0\0\x40\0\0\0"s + sStamp, EDataFileKind::ANIMATION},
        {"texture dictionary (a level)", "\x16\0\0\0\x40\0\0\0"s + sStamp, EDataFileKind::ANY},
        {"clump of a version the kit does not read", "\x10\0\0\0\x40\0\0\0\xFF\xFF\x00\x18"s, EDataFileKind::ANY},
        {"curve of 16 knots", "\x10\0\0\0\0\0\x80\x3F\0\0\0\0"s, EDataFileKind::ANY},
        {"clump header cut short", "\x10\0\0\0\x40\0\0\0\xFF\xFF"s, EDataFileKind::ANY},
        {"empty", ""s, EDataFileKind::ANY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCase);
        EXPECT_EQ(c.eKind, Recognise(c.sHead));
    }
}

TEST(DataFileKind, APropertyTakesItsOwnKindAndFilesThatTellNone)
{
    const std::string sOgg = "OggS\0\2\0\0"s;
    const std::span head(reinterpret_cast<const uint8_t*>(sOgg.data()), sOgg.size());
    // ANY here means no conflict: the head matches the property's kind, the property takes every
    // kind, or the head tells nothing. Otherwise the kind found is returned, as when a CURVE
    // property is given Ogg data and the answer is SOUND.
    EXPECT_EQ(EDataFileKind::ANY, FindOtherDataFileKind(EDataFileKind::SOUND, head));
    EXPECT_EQ(EDataFileKind::ANY, FindOtherDataFileKind(EDataFileKind::ANY, head));
    EXPECT_EQ(EDataFileKind::SOUND, FindOtherDataFileKind(EDataFileKind::CURVE, head));
    EXPECT_EQ(EDataFileKind::ANY, FindOtherDataFileKind(EDataFileKind::MODEL, std::span<const uint8_t>()));
    EXPECT_STREQ("an animation", DescribeDataFileKind(EDataFileKind::ANIMATION));
}

} // namespace
