#include "host/Native_Selfad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/hosts/SimulatedAdPictures.h"
#include "platform/hosts/SimulatedHost.h"
#include "runtime/render/Screen.h"
#include "tests/host/HostWidgetsFixture.h"

namespace devour {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NativeSelfadTest : public HostWidgetsFixture {};

// adstr and btnstr are the strings the card should produce for its body and its button. Each
// starts with a rectangle given as four numbers in screen pixels, and the button's goes on to a
// sprite name.
struct ScreenCase {
    int width, height;
    const char* adstr;
    const char* btnstr;
};

TEST_F(NativeSelfadTest, RectanglesAreScreenPixelsMeasuredFromTheTopEdge) {
    const ScreenCase cases[] = {
        {1080, 1920, "40;120;200;100", "100;1520;300;120;btn_bg"},
        // Half the reference: the canvas keeps its units, the screen has half the pixels.
        {540, 960, "20;60;100;50", "50;760;150;60;btn_bg"},
    };
    for (const ScreenCase& c : cases) {
        // The screen size is set before the card exists. At 540 by 960 the scale is 540 / 1080 =
        // 0.5, so the body's 40;120;200;100 becomes 20;60;100;50, while sw and sh stay at 1080 and
        // 1920 because they are canvas units.
        engine.Use<Screen>().SetSize(c.width, c.height);
        Ready(1);
        Native_Selfad& card = Card();
        engine.Frame(0.02f);
        EXPECT_FLOAT_EQ(card.sw, 1080);
        EXPECT_FLOAT_EQ(card.sh, 1920);
        EXPECT_EQ(card.adstr, c.adstr) << c.width;
        EXPECT_EQ(card.btnstr, c.btnstr) << c.width;
        EXPECT_EQ(card.tran(card.bg->object()), c.adstr);
        // The scene and the fixture's canvas are dropped together, so the next pass sets
        // everything up again for the other screen size.
        engine.scene().Clear();
        canvas.Reset();
    }
}

TEST_F(NativeSelfadTest, ShowingLogsTheCanvasAndAsksTheHostAfterAHundredthOfASecond) {
    Ready(1);
    Native_Selfad& card = Card();
    // The colon form of the size is in the log before a frame has run. The comma form is looked
    // for further down, once the host has been asked.
    EXPECT_TRUE(engine.log().Contains("1080:1920"));
    EXPECT_TRUE(engine.log().Contains("Native_Selfad=OnEnable"));
    EXPECT_FALSE(card.bg->object().activeSelf());
    EXPECT_EQ(HostCalls("showNativeImage"), 0) << "not at once";
    // One frame of 0.02 s is longer than the 0.01 s delay, so the pending request goes out in it,
    // and just once.
    engine.Frame(0.02f);
    EXPECT_EQ(HostCalls("showNativeImage"), 1);
    EXPECT_TRUE(engine.log().Contains("1080,1920"));
    EXPECT_TRUE(engine.log().Contains("====unit=====showNativeImage"));
    EXPECT_EQ(card.clickBtn->GetComponent<Image>()->sprite(), "shipped/btn_bg");
    EXPECT_FALSE(card.bg->object().activeSelf()) << "no ad yet";
}

struct ParseCase {
    const char* text;
    Native_Selfad::AdText expected;
};

// Semicolons part the entries and the first comma parts key from value. A third field is dropped,
// as is an entry with no comma or no key. An empty value is kept, and for a repeated key the first
// value wins.
TEST_F(NativeSelfadTest, AdTextParsing) {
    // The .short.webp suffix decides whether a value is changed at all. A value that ends with it
    // loses every occurrence, so a.short.webpb.short.webp becomes ab, while a.short.webp.png has
    // it in the middle only and stays as it is.
    const ParseCase cases[] = {
        {"clickBnText,Go;logo,;img,http://a/b.jpg.short.webp;icon,http://a/i.png",
         {{"clickBnText", "Go"},
          {"logo", ""},
          {"img", "http://a/b.jpg"},
          {"icon", "http://a/i.png"}}},
        {"k,first,second", {{"k", "first"}}},
        {",orphan;k,v", {{"k", "v"}}},
        {"noComma;k,v;", {{"k", "v"}}},
        {"k,first;k,second", {{"k", "first"}}},
        {"k,a.short.webp.png", {{"k", "a.short.webp.png"}}},
        {"k,a.short.webpb.short.webp", {{"k", "ab"}}},
        {"", {}},
        {";;", {}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Native_Selfad::ParseAdText(c.text), c.expected) << c.text;
}

TEST_F(NativeSelfadTest, AnAdShowsTheLabelSkipsAnEmptyLogoAndLoadsTheImgWithoutItsSuffix) {
    Ready(1);
    Native_Selfad& card = Card();
    Answer(
        "clickBnText,Play "
        "now;logo,;img,https://cdn.test/ad.jpg.short.webp;icon,https://cdn.test/icon.png");
    EXPECT_TRUE(card.bg->object().activeSelf());
    EXPECT_EQ(card.adtext->text, "Play now");
    // One request goes out for three picture keys: the empty logo has no address to fetch, and the
    // icon is not needed when there is an img.
    EXPECT_THAT(pictures->requests, ElementsAre("https://cdn.test/ad.jpg"));
    EXPECT_TRUE(engine.log().Contains("img：https://cdn.test/ad.jpg"));
    ASSERT_TRUE(pictures->Succeed("https://cdn.test/ad.jpg", 600, 300));
    engine.Frame(0.02f);
    const std::string sprite(card.bg->sprite());
    EXPECT_TRUE(sprite.starts_with(PictureDownloads::kDownloadedPrefix)) << sprite;
    const SpriteInfo* info = card.bg->spriteInfo();
    // ASSERT stops the test here on null, since the lines below read through the pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->w, 600);
    EXPECT_FLOAT_EQ(info->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(info->pivotY, 0.5f);
    EXPECT_TRUE(engine.log().Contains(sprite));
    EXPECT_EQ(card.logo->sprite(), "");
}

TEST_F(NativeSelfadTest, WithoutAnImgTheIconFillsTheBody) {
    Ready(1);
    Native_Selfad& card = Card();
    Answer("clickBnText,Get;logo,https://cdn.test/logo.png;img,;icon,https://cdn.test/icon.png");
    // ElementsAre also checks the order: the logo is requested before the picture for the body.
    EXPECT_THAT(pictures->requests,
                ElementsAre("https://cdn.test/logo.png", "https://cdn.test/icon.png"));
    EXPECT_TRUE(engine.log().Contains("icon:https://cdn.test/icon.png"));
    // The downloads finish in the reverse of the order they were requested in, so each result has
    // to find its image by address and not by position.
    pictures->Succeed("https://cdn.test/icon.png", 128, 128);
    pictures->Succeed("https://cdn.test/logo.png", 64, 64);
    engine.Frame(0.02f);
    EXPECT_NE(card.bg->sprite(), "");
    EXPECT_NE(card.logo->sprite(), "");
    EXPECT_NE(card.bg->sprite(), card.logo->sprite());
}

TEST_F(NativeSelfadTest, NoPictureAddressOrAFailedDownloadKeepsThePreviousPicture) {
    Ready(1);
    Native_Selfad& card = Card();
    // A sprite set by hand plays the part of an earlier ad's picture, which lets the checks tell a
    // body left alone from one that was changed.
    card.bg->SetSprite("UI/previous");
    Answer("clickBnText,Go;logo,https://cdn.test/logo.png;img,;icon,");
    EXPECT_TRUE(card.bg->object().activeSelf());
    EXPECT_EQ(card.adtext->text, "Go");
    EXPECT_THAT(pictures->requests, ElementsAre("https://cdn.test/logo.png"));
    EXPECT_EQ(card.bg->sprite(), "UI/previous");

    // The second answer goes to the same card and carries no logo or icon key at all. The failure
    // is reported in the log with its address and reason, and the body's sprite stays.
    Answer("clickBnText,Again;img,https://cdn.test/broken.jpg");
    pictures->Fail("https://cdn.test/broken.jpg", "HTTP 404");
    engine.Frame(0.02f);
    EXPECT_EQ(card.bg->sprite(), "UI/previous");
    EXPECT_TRUE(
        engine.log().Contains("picture download failed: https://cdn.test/broken.jpg: HTTP 404"));
}

// A bare path and a file address are both turned down before the picture backend is asked, so the
// request list stays empty. The rest of the answer does not matter to this check.
TEST_F(NativeSelfadTest, ALocalAddressFromTheHostIsNeverRead) {
    Ready(1);
    Native_Selfad& card = Card();
    card.bg->SetSprite("UI/previous");
    Answer("clickBnText,Go;logo,/data/local/logo.png;img,file:///etc/passwd");
    engine.Frame(0.02f);
    EXPECT_THAT(pictures->requests, IsEmpty());
    EXPECT_EQ(card.bg->sprite(), "UI/previous");
    EXPECT_EQ(card.logo->sprite(), "");
    EXPECT_TRUE(engine.log().Contains(
        "picture address refused (only http and https are fetched): file:///etc/passwd"));
}

TEST_F(NativeSelfadTest, AnEmptyAnswerOrNoAdsLeaveTheCardHidden) {
    for (int type : {1, 0}) {
        Ready(type);
        Native_Selfad& card = Card();
        // Type 1 gets an answer that parses to no entries. Type 0 gets none, so a plain frame
        // gives the card its chance to act.
        if (type == 1)
            Answer("");
        else
            engine.Frame(0.02f);
        EXPECT_FALSE(card.bg->object().activeSelf()) << "ggtype " << type;
        EXPECT_THAT(pictures->requests, IsEmpty());
        engine.scene().Clear();
        canvas.Reset();
    }
}

TEST_F(NativeSelfadTest, TheSecondCardsAdHidesTheFirstCardsBody) {
    Ready(1);
    Native_Selfad& first = Card("First");
    // The first card is answered before the second one exists, so its body is up when the second
    // ad arrives. Hiding that body does not take the card off the list, which is why two entries
    // remain.
    Answer("clickBnText,One");
    ASSERT_TRUE(first.bg->object().activeSelf());
    Native_Selfad& second = Card("Second");
    Answer("clickBnText,Two");
    EXPECT_TRUE(second.bg->object().activeSelf());
    EXPECT_FALSE(first.bg->object().activeSelf());
    EXPECT_EQ(Native_Selfad::allAd().size(), 2u);
}

TEST_F(NativeSelfadTest, ADestroyedCardIsSkipped) {
    Ready(1);
    Native_Selfad& first = Card("First");
    Answer("clickBnText,One");
    first.object().Destroy();
    // A frame passes after Destroy so that the removal has taken effect before the next card is
    // made.
    engine.Frame(0.02f);
    Native_Selfad& second = Card("Second");
    EXPECT_NO_THROW(Answer("clickBnText,Two"));
    EXPECT_TRUE(second.bg->object().activeSelf());
    // The size is asserted, not just expected, because the next line reads element 0. That one
    // entry must be the new card, not the destroyed one.
    ASSERT_EQ(Native_Selfad::allAd().size(), 1u);
    EXPECT_EQ(Native_Selfad::allAd()[0].second.get(), &second);
}

TEST_F(NativeSelfadTest, AClickHidesTheBodyAndTellsTheBridge) {
    Ready(1);
    Native_Selfad& card = Card();
    Answer("clickBnText,Go");
    ASSERT_TRUE(card.bg->object().activeSelf());
    card.onAdClick();
    EXPECT_FALSE(card.bg->object().activeSelf());
    EXPECT_TRUE(engine.log().Contains("====unit=====nativeImageBtnClicked"));
}

TEST_F(NativeSelfadTest, ShowingTheCardAgainHidesItUntilTheNextAd) {
    Ready(1);
    Native_Selfad& card = Card();
    Answer("clickBnText,Go");
    // Switching the object off and on enables the card a second time. That must hide the old ad
    // again without adding a second entry for the same card.
    card.object().SetActive(false);
    card.object().SetActive(true);
    EXPECT_FALSE(card.bg->object().activeSelf());
    EXPECT_EQ(Native_Selfad::allAd().size(), 1u) << "one entry per card";
    Answer("clickBnText,Again");
    EXPECT_TRUE(card.bg->object().activeSelf());
    EXPECT_EQ(card.adtext->text, "Again");
}

TEST_F(NativeSelfadTest, AnAnswerAfterTheCardWasDestroyedIsIgnored) {
    Ready(1);
    Native_Selfad& card = Card();
    // This frame lets the request go out while the card is still alive, so the answer posted below
    // is one that was really asked for.
    engine.Frame(0.02f);
    card.object().Destroy();
    engine.Frame(0.02f);
    // The message is addressed by object name and method name, so both strings must match the
    // receiver exactly as spelled.
    host->Post("ADManager", "onRetrurnBtnStr", "clickBnText,Late;img,https://cdn.test/a.jpg");
    EXPECT_NO_THROW(engine.Frame(0.02f));
    EXPECT_THAT(pictures->requests, IsEmpty());
}

TEST_F(NativeSelfadTest, TheDesktopStandInHostFillsTheCardWithTheGamesOwnPictures) {
    engine.Use<HostBridge>().SetBackend(std::make_unique<SimulatedHost>());
    // The bridge now has another backend, so the fixture's pointer to the scripted host is
    // cleared.
    host = nullptr;
    // The stand-in's pictures in front of the (scripted) network, as the app sets them up.
    WritePngHeader(assets / "house_ad.png", 760, 300);
    // The two sizes differ, 760 by 300 and 128 by 128, so the checks at the end can tell which
    // picture reached which image.
    WritePngHeader(assets / "icon.png", 128, 128);
    auto network = std::make_unique<HeadlessPictureBackend>();
    pictures = network.get();
    auto own = std::make_unique<SimulatedAdPictures>(engine, std::move(network));
    own->Serve(std::string(SimulatedAdPictures::kPictureName), (assets / "house_ad.png").string());
    own->Serve(std::string(SimulatedAdPictures::kLogoName), (assets / "icon.png").string());
    engine.Use<PictureDownloads>().SetBackend(std::move(own));
    SceneObject& bridge = engine.scene().CreateObject("ADManager");
    // The object is inactive while ADManager is added, so the language is in place by the time
    // SetActive(true) enables it.
    bridge.SetActive(false);
    bridge.AddComponent<ADManager>().Locale_area = ADManager::gnhw::EN;
    bridge.SetActive(true);

    Native_Selfad& card = Card();
    // The whole round trip has to fit in these four frames: the delayed request, the host's
    // answer, the pictures and the sprite change.
    for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
    EXPECT_TRUE(card.bg->object().activeSelf());
    EXPECT_EQ(card.adtext->text, "Play now");
    EXPECT_THAT(pictures->requests, IsEmpty()) << "nothing went to the network";
    // A pointer to member names the image to check, so one loop covers both the body and the logo.
    struct Case {
        Ref<Image> Native_Selfad::*image;
        int width, height;
    };
    for (const Case c :
         {Case{&Native_Selfad::bg, 760, 300}, Case{&Native_Selfad::logo, 128, 128}}) {
        const Image& image = *(card.*c.image);
        SCOPED_TRACE(std::string(image.object().name()));
        const SpriteInfo* sprite = engine.Use<SpriteAtlas>().Find(image.sprite());
        ASSERT_NE(sprite, nullptr) << image.sprite();
        EXPECT_EQ(sprite->w, c.width);
        EXPECT_EQ(sprite->h, c.height);
    }
    EXPECT_FALSE(engine.log().Contains("picture download failed"));
}

TEST_F(NativeSelfadTest, TheStandInServesOnlyItsOwnPicturesAndPassesTheRestOn) {
    WritePngHeader(assets / "house_ad.png", 760, 300);
    const std::string address(SimulatedAdPictures::kAddress);
    struct Case {
        std::string url;
        bool withNetwork;
        bool forwarded;  // asked of the network
        bool ok;
    };
    const Case cases[] = {
        {address + "picture.png", false, false, true},
        {address + "logo.png", false, false, false},  // not served here: no such picture
        {address + "../picture.png", false, false, false},
        {address + "prefs.json", true, false, false},
        {"https://cdn.test/a.png", true, true, false},  // the network's answer comes later
        {"https://cdn.test/a.png", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + (c.withNetwork ? " with a network" : " without"));
        auto network = std::make_unique<HeadlessPictureBackend>();
        HeadlessPictureBackend* seen = network.get();
        SimulatedAdPictures own(engine, c.withNetwork ? std::move(network) : nullptr);
        own.Serve(std::string(SimulatedAdPictures::kPictureName),
                  (assets / "house_ad.png").string());
        // The ticket is an arbitrary number that has to come back unchanged with the arrival.
        own.Fetch(7, c.url);
        PictureArrival arrival;
        // A forwarded fetch has nothing to take yet, because the headless network has not been
        // told how it ends.
        EXPECT_EQ(own.TakeFinished(arrival), !c.forwarded);
        if (c.withNetwork) {
            EXPECT_EQ(seen->requests.size(), c.forwarded ? 1u : 0u);
        }
        if (c.forwarded) continue;
        EXPECT_EQ(arrival.ticket, 7u);
        EXPECT_EQ(arrival.ok, c.ok) << arrival.error;
        EXPECT_EQ(arrival.width, c.ok ? 760 : 0);
        EXPECT_FALSE(own.TakeFinished(arrival)) << "one answer a fetch";
    }
}

}  // namespace
}  // namespace devour
