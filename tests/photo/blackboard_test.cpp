/*
 * Each test wraps an XMP packet in a small JPEG, runs read_blackboard on the file and compares the
 * returned state and Blackboard with expected ones. Packets come from the app's own sample,
 * altered as text by with_prefixes or replaced, or are built from single elements. The sample must
 * read as app_blackboard(), which is the common yardstick. The state separates three outcomes:
 * values were found, there was nothing to find, or the packet could not be parsed.
 * init_blackboard_reading has to run before the first read, so the fixture calls it for the whole
 * suite.
 */
#include "photo/blackboard.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/jpeg_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"
#include "support/xmp_fixtures.h"

namespace {

using State = BlackboardReading::State;

// GoogleTest builds a new fixture for each test, so every test starts with its own dir and with
// count at zero, and file names cannot clash between tests.
class BlackboardReadingTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite and on the main thread, so the set-up is over
  // before the two-thread test starts its readers.
  static void SetUpTestSuite() { init_blackboard_reading(); }

  // The counter is raised before it is used, giving photo1.jpg, photo2.jpg and so on. Tests that
  // call this in a loop thus read a newly written file each time, not one left by an earlier case.
  BlackboardReading read_packet(const std::string& packet, const std::string& exif = {}) {
    auto path = make_blackboard_jpeg(dir.path() / ("photo" + std::to_string(++count) + ".jpg"), packet, exif);
    return read_blackboard(path);
  }

  TempDir dir;
  int count = 0;
};

// The packet with other prefixes for the schema's three namespaces.
std::string with_prefixes(std::string packet, const std::string& photo, const std::string& measurement,
                          const std::string& item) {
  // The three renames run one after another, so a new name that equals a later old name is renamed
  // again: with photo to item and item to x, the photo elements would end as x. Callers that swap
  // names must go through unused ones first.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"photo", photo},
                                 {"measurement", measurement}, {"item", item}}) {
    // Covers opening tags, closing tags and the xmlns declaration, but not properties written as
    // attributes, such as photo:Title="...". The search resumes behind the inserted text, so
    // renaming a prefix to itself also comes to an end.
    for (const auto& [a, b] : {std::pair{"<" + from + ":", "<" + to + ":"}, {"</" + from + ":", "</" + to + ":"},
                               {"xmlns:" + from + "=", "xmlns:" + to + "="}})
      for (size_t at = packet.find(a); at != std::string::npos; at = packet.find(a, at + b.size()))
        packet.replace(at, a.size(), b);
  }
  return packet;
}

// The expected reading of app_blackboard_packet. It has to change together with that fixture,
// since most of the tests that alter the packet still compare with this value or a copy of it.
Blackboard app_blackboard() {
  Blackboard b;
  b.construction_name = "市道1号線舗装工事";
  b.contractor = "株式会社テスト建設";
  b.large_classification = "工事";
  b.photo_classification = "品質管理写真";
  b.construction_type = "舗装工";
  b.middle_classification = "表層工";
  b.small_classification = "密度試験";
  b.title = "測定状況";
  b.classification_remarks = {"No.1"};
  b.shooting_spot = "No.12+5.0";
  b.is_representative = true;
  // A flag given as false is not the same as a flag that is missing: the field is optional, and
  // leaving it unset here would make the comparison fail.
  b.is_frequency_of_submission = false;
  b.measurement_classification = "0";
  b.measurement_items = {{"締固め度", "", "96.0", "98.2", "%", ""}};
  return b;
}

TEST_F(BlackboardReadingTest, ReadsEveryItemOfThePacketAsTheAppWritesIt) {
  BlackboardReading reading = read_packet(app_blackboard_packet);
  EXPECT_EQ(reading.state, State::given);
  EXPECT_EQ(reading.blackboard, app_blackboard());
}

TEST_F(BlackboardReadingTest, ReadsThePacketBehindTheExifSegmentAndInsideAnXpacketWrapper) {
  // The wrapper puts a processing instruction with a byte order mark before the root element, and
  // 2048 spaces and a closing instruction after it. The reader has to accept all of that around
  // the XML.
  std::string wrapped = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n" +
                        std::string(app_blackboard_packet) + std::string(2048, ' ') +
                        "\n<?xpacket end=\"w\"?>";
  // Exif and XMP both travel in APP1 segments, so the reader must tell them apart by content and
  // go on past the first one instead of stopping there.
  BlackboardReading reading =
      read_packet(wrapped, exif_app1(ExifSpec({{tag_date_time, "2024:05:01 10:00:00"}})));
  EXPECT_EQ(reading.state, State::given);
  EXPECT_EQ(reading.blackboard, app_blackboard());
}

TEST_F(BlackboardReadingTest, ReadsWhateverPrefixesTheAppChose) {
  std::string packet = with_prefixes(app_blackboard_packet, "pi", "m", "mi");
  // Proves that the renaming took hold. If the old prefixes were still there, the test would only
  // repeat the reading of the unaltered packet.
  ASSERT_EQ(packet.find("photo:"), std::string::npos);
  ASSERT_EQ(packet.find("item:"), std::string::npos);
  BlackboardReading reading = read_packet(packet);
  EXPECT_EQ(reading.state, State::given);
  EXPECT_EQ(reading.blackboard, app_blackboard());
}

// Every occurrence of `from` in the packet replaced by `to`: a prefix or a namespace URI.
std::string replaced(std::string packet, const std::string& from, const std::string& to) {
  // Continues behind the inserted text, so a replacement that contains the searched text is not
  // replaced again. The searched text must not be empty, because an empty string is found at every
  // position and the loop would not end.
  for (size_t at = packet.find(from); at != std::string::npos; at = packet.find(from, at + to.size()))
    packet.replace(at, from.size(), to);
  return packet;
}

const std::string photo_uri = "\"http://dcpadv.org/schema/3.0/photoinfo\"";
// The quotes belong to the constant: without them this URI would also match the beginning of the
// item URI, and replacing one would damage the other.
const std::string measurement_uri = "\"http://dcpadv.org/schema/3.0/measurement\"";
const std::string item_uri = "\"http://dcpadv.org/schema/3.0/measurementitem\"";

// The schema is its three namespace URIs: the prefixes bound to them may be any, even each
// other's, and the schema's prefixes bound to other URIs are some other program's data.
TEST_F(BlackboardReadingTest, TheSchemaIsKnownByItsNamespaceUrisNotItsPrefixes) {
  const Blackboard whole = app_blackboard();
  // The items lie inside the measurement namespace's MeasurementItems element, so a reader that
  // does not recognise that namespace loses the classification and the items together. Losing only
  // the item namespace, as below, leaves the classification readable.
  Blackboard without_measurements = whole;
  without_measurements.measurement_classification.clear();
  without_measurements.measurement_items.clear();
  Blackboard without_items = whole;
  without_items.measurement_items.clear();
  // photo -> measurement -> item -> photo, through names no packet uses.
  const std::string rotated =
      replaced(replaced(replaced(with_prefixes(app_blackboard_packet, "p9", "m9", "i9"), "p9", "measurement"), "m9",
                        "item"),
               "i9", "photo");
  const std::string fake_description =
      R"(<rdf:Description rdf:about="" xmlns:photo="http://example.com/fake/" photo:Title="偽" photo:ConstructionType="偽"/>
)";
  std::string real_beside_fake = with_prefixes(app_blackboard_packet, "pi", "measurement", "item");
  // The fake goes in front of the first description, so a reader that took the first photo:Title
  // it met would return 偽. The real elements carry the prefix pi here, which leaves the familiar
  // prefix to the fake alone.
  real_beside_fake.insert(real_beside_fake.find("<rdf:Description"), fake_description);

  // The order matters for the second case: it reads the unaltered packet right after one that
  // bound photo: to another URI, so a binding remembered from the earlier read would show up as a
  // wrong result.
  struct Case {
    const char* what;
    std::string packet;
    State state;
    Blackboard blackboard;
  } cases[] = {
      {"photo: bound to another URI", replaced(app_blackboard_packet, photo_uri, "\"http://example.com/fake/\""),
       State::not_given, {}},
      {"the app's packet after a fake one", app_blackboard_packet, State::given, whole},
      {"photo URI with a trailing slash is another URI",
       replaced(app_blackboard_packet, photo_uri, "\"http://dcpadv.org/schema/3.0/photoinfo/\""), State::not_given, {}},
      {"measurement: bound to another URI", replaced(app_blackboard_packet, measurement_uri, "\"http://example.com/m\""),
       State::given, without_measurements},
      {"item: bound to another URI", replaced(app_blackboard_packet, item_uri, "\"http://example.com/i\""),
       State::given, without_items},
      {"prefixes of the app's own choice", with_prefixes(app_blackboard_packet, "pi", "m", "mi"), State::given, whole},
      {"each prefix bound to another of the schema's URIs", rotated, State::given, whole},
      {"a fake photo: description beside the real one", real_beside_fake, State::given, whole},
  };
  // Makes sure the rotation really happened: the title, a photo property, must now stand under the
  // measurement prefix.
  ASSERT_NE(rotated.find("<measurement:Title>"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BlackboardReading reading = read_packet(c.packet);
    EXPECT_EQ(reading.state, c.state);
    EXPECT_EQ(reading.blackboard, c.blackboard);
  }
}

// Texts as macOS apps may write them are composed, as every other text of the delivery.
TEST_F(BlackboardReadingTest, TextsAreComposed) {
  // カ (U+30AB) followed by the combining voiced mark U+3099 has to come back as the single
  // character ガ. The nine code points of the first text become seven, and the five of the remark
  // become three.
  const BlackboardReading reading = read_packet(blackboard_packet(
      {{"ConstructionType", "\u30AB\u3099\u30FC\u30C8\u3099\u30EC\u30FC\u30EB\u5DE5"},
       {"ClassificationRemarks", "<rdf:Seq><rdf:li>\u30CF\u309A\u30A4\u30D5\u309A</rdf:li></rdf:Seq>"}}));
  EXPECT_EQ(reading.blackboard.construction_type, "ガードレール工");
  EXPECT_EQ(reading.blackboard.classification_remarks, std::vector<std::string>{"パイプ"});
}

TEST_F(BlackboardReadingTest, ReadsTheAttributeFormAndTrimsValues) {
  // RDF allows simple properties to be written as attributes of the description. The construction
  // type has an ASCII space in front and an ideographic space (U+3000) behind, so trimming ASCII
  // blanks alone would not be enough.
  std::string packet = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:photo="http://dcpadv.org/schema/3.0/photoinfo"
 photo:ConstructionType=" 舗装工　" photo:Title="転圧状況" photo:IsRepresentative="TRUE"/>
</rdf:RDF></x:xmpmeta>)";
  BlackboardReading reading = read_packet(packet);
  ASSERT_EQ(reading.state, State::given);
  Blackboard expected;
  expected.construction_type = "舗装工";
  expected.title = "転圧状況";
  expected.is_representative = true;
  EXPECT_EQ(reading.blackboard, expected);
}

TEST_F(BlackboardReadingTest, FlagsAreTrueOrFalseInAnyCaseOrOneOrZeroAndOtherwiseNotGiven) {
  struct Case {
    const char* text;
    std::optional<bool> expected;
  } cases[] = {{"True", true}, {"true", true}, {"TRUE", true},  {"False", false},
               {"false", false}, {"FALSE", false}, {"1", true},
               {"0", false},    {"01", std::nullopt}, {"はい", std::nullopt}};
  for (const Case& c : cases) {
    // The title keeps a readable value in every packet, so the flag is the only thing that varies.
    // Texts such as 01 must leave it unset, which the comparison with nullopt tells apart from
    // false.
    BlackboardReading reading =
        read_packet(blackboard_packet({{"Title", "t"}, {"IsFrequencyOfSubmission", c.text}}));
    EXPECT_EQ(reading.blackboard.is_frequency_of_submission, c.expected) << c.text;
  }
}

TEST_F(BlackboardReadingTest, EmptyOrBlankElementsAreNotGiven) {
  // One blank for each kind of value: plain text, text of nothing but wide and narrow spaces, a
  // list with one empty entry, a flag and an empty measurement block. Together they must count as
  // no blackboard at all, although the schema's elements are present.
  BlackboardReading reading = read_packet(blackboard_packet({{"ConstructionName", ""},
                                                             {"ConstructionType", "　 "},
                                                             {"Title", ""},
                                                             {"ClassificationRemarks", "<rdf:Seq><rdf:li></rdf:li></rdf:Seq>"},
                                                             {"IsRepresentative", ""},
                                                             {"Measurements", "<rdf:Description/>"}}));
  EXPECT_EQ(reading.state, State::not_given);
  EXPECT_TRUE(reading.blackboard.empty());
}

TEST_F(BlackboardReadingTest, KeepsEveryRemarkAndMeasurementItemInOrderAndSkipsEmptyOnes) {
  std::string items;
  // The middle item has both an empty name and an empty designed value, so nothing in it is filled
  // and it is dropped. The two others keep their order, and 厚さ moves from the third place to index
  // 1.
  for (const char* name : {"幅員", "", "厚さ"})
    items += std::string("<rdf:li rdf:parseType=\"Resource\"><item:Name>") + name +
             "</item:Name><item:DesignedValue>" + (*name ? "3.00" : "") +
             "</item:DesignedValue></rdf:li>";
  BlackboardReading reading = read_packet(blackboard_packet(
      {{"ClassificationRemarks", "<rdf:Seq><rdf:li>No.1</rdf:li><rdf:li></rdf:li><rdf:li>左側</rdf:li></rdf:Seq>"},
       {"Measurements", "<rdf:Description><measurement:MeasurementItems><rdf:Seq>" + items +
                            "</rdf:Seq></measurement:MeasurementItems></rdf:Description>"}}));
  ASSERT_EQ(reading.state, State::given);
  EXPECT_EQ(reading.blackboard.classification_remarks, (std::vector<std::string>{"No.1", "左側"}));
  // Stops the test on a wrong count, because the lines below index into the vector.
  ASSERT_EQ(reading.blackboard.measurement_items.size(), 2u);
  EXPECT_EQ(reading.blackboard.measurement_items[0].name, "幅員");
  EXPECT_EQ(reading.blackboard.measurement_items[1].name, "厚さ");
  EXPECT_EQ(reading.blackboard.measurement_items[1].designed_value, "3.00");
}

TEST_F(BlackboardReadingTest, PhotosWithoutTheSchemaAreOrdinary) {
  std::string other_program = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmp:CreatorTool="Camera 1.0"/>
</rdf:RDF></x:xmpmeta>)";
  EXPECT_EQ(read_packet(other_program).state, State::not_given);
  EXPECT_EQ(read_packet("").state, State::not_given);

  auto plain = make_jpeg(dir.path() / "plain.jpg", 32, 32,
                         {90, exif_app1(ExifSpec({{tag_date_time, "2024:05:01 10:00:00"}}))});
  BlackboardReading reading = read_blackboard(plain);
  EXPECT_EQ(reading.state, State::not_given);
  EXPECT_TRUE(reading.blackboard.empty());

  // A file that is no JPEG and a path that does not exist count as photos without a blackboard:
  // they are neither reported as damaged nor answered with an exception.
  EXPECT_EQ(read_blackboard(dir.write("note.jpg", "not a JPEG")).state, State::not_given);
  EXPECT_EQ(read_blackboard(dir.path() / "missing.jpg").state, State::not_given);
}

TEST_F(BlackboardReadingTest, DamagedPacketGivesNothingAndDoesNotThrow) {
  std::string whole = app_blackboard_packet;
  std::string mismatched = whole;
  // Both tags are 14 characters long, so only the spelling changes: the closing tag no longer
  // matches its opening one and the XML is not well formed.
  mismatched.replace(mismatched.find("</photo:Title>"), 14, "</photo:Titel>");
  // The last packet, <foo/>, is well-formed XML but not XMP, and it still counts as damaged,
  // unlike valid XMP from another program, which is merely not given.
  for (const std::string& packet : {whole.substr(0, whole.size() / 2), mismatched,
                                    std::string("\x01\x02 not XML at all"), std::string("<foo/>")}) {
    BlackboardReading reading = read_packet(packet);
    EXPECT_EQ(reading.state, State::damaged) << packet;
    EXPECT_TRUE(reading.blackboard.empty());
  }
}

TEST_F(BlackboardReadingTest, TwoThreadsReadTheSameAsOne) {
  std::vector<std::filesystem::path> photos;
  std::vector<BlackboardReading> alone;
  // Binds the item URI to zz where the first packet binds it to item, so both threads keep meeting
  // the same URI under changing prefixes. The third packet adds failed parses in between.
  std::string prefixed = with_prefixes(app_blackboard_packet, "photo", "measurement", "zz");
  for (const std::string& packet : {std::string(app_blackboard_packet), prefixed, std::string("<damaged")}) {
    photos.push_back(make_blackboard_jpeg(dir.path() / ("p" + std::to_string(photos.size()) + ".jpg"), packet));
    alone.push_back(read_blackboard(photos.back()));
  }
  // Each thread counts into its own int, and the sums are read only after both joins, so no lock
  // is needed. The two threads make 2 x 100 x 3 = 600 reads in all.
  auto work = [&](int& mismatches) {
    for (int round = 0; round < 100; ++round)
      for (size_t i = 0; i < photos.size(); ++i) {
        BlackboardReading r = read_blackboard(photos[i]);
        if (r.state != alone[i].state || r.blackboard != alone[i].blackboard) ++mismatches;
      }
  };
  int first = 0, second = 0;
  // std::thread copies its arguments, so the counters have to go in through std::ref for the
  // threads to reach first and second.
  std::thread a(work, std::ref(first)), b(work, std::ref(second));
  a.join();
  b.join();
  EXPECT_EQ(first + second, 0);
  // Equal results alone would also come from baselines that are all wrong in the same way, so one
  // of them is checked against the known content.
  EXPECT_EQ(alone[1].blackboard, app_blackboard());
}

}  // namespace
