/*
 * Prepares an engine in which widgets that show pictures, read saved values or depend on the date
 * can run without network, real assets or the real clock. The base class sets up the engine and
 * host first; the constructor then adds the picture backend, the assets and the clock, and the
 * destructor removes the folder. Tests build a card with Card and feed it the host's reply with
 * Answer.
 */
#pragma once
// The bridge fixture plus what the host widgets use: scripted picture downloads, an assets
// folder holding one button background, the preference store, a canvas of the reference size
// and a pinned wall clock. The widgets' run-wide counters start from zero in every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/InertEnable.h"
#include "host/Native_Selfad.h"
#include "host/guoneishow.h"
#include "platform/headless/HeadlessPictureBackend.h"
#include "runtime/DateTime.h"
#include "runtime/PreferenceStore.h"
#include "runtime/render/PictureDownloads.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/DataSaveManager.h"
#include "tests/host/BridgeFixture.h"

namespace devour {

class HostWidgetsFixture : public BridgeFixture {
  protected:
    static constexpr const char* kButtonBackground = "btn_bg";

    HostWidgetsFixture() {
        // Ownership moves to the engine; the raw pointer is kept so tests can still reach the
        // backend, and it is good only while the engine lives.
        auto backend = std::make_unique<HeadlessPictureBackend>();
        pictures = backend.get();
        engine.Use<PictureDownloads>().SetBackend(std::move(backend));
        // The seed and the test name go into the path so that different tests do not share a
        // folder. The test name can be read here because GoogleTest builds the fixture while its
        // test is current.
        assets = std::filesystem::temp_directory_path() /
                 ("devour-host-widgets-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets);
        // The picture must be on disk before the folder is loaded on the next line.
        WritePngHeader(assets / (std::string(kButtonBackground) + ".png"), 180, 90);
        engine.Use<SpriteAtlas>().LoadFolder(assets.string(), engine.log());
        // The binding is made through a static call while each test has its own engine, so every
        // fixture has to bind its own store.
        DataSaveManager::Bind(&engine.Use<PreferenceStore>());
        engine.clock().Pin(DateTime::FromCivil(2026, 3, 12, 12, 0, 0, DateTimeKind::Utc));
    }
    ~HostWidgetsFixture() override {
        // With an error code, remove_all reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    // The start of a PNG: signature and header chunk, enough to know its size.
    static void WritePngHeader(const std::filesystem::path& path, int w, int h) {
        std::ofstream out(path, std::ios::binary);
        // Width and height are written high byte first. Only their low 16 bits are stored: 180
        // becomes 0 and 180, 300 would become 1 and 44, and sizes above 65535 would be cut.
        const unsigned char head[] = {0x89,
                                      'P',
                                      'N',
                                      'G',
                                      '\r',
                                      '\n',
                                      0x1a,
                                      '\n',
                                      0,
                                      0,
                                      0,
                                      13,
                                      'I',
                                      'H',
                                      'D',
                                      'R',
                                      0,
                                      0,
                                      static_cast<unsigned char>(w >> 8),
                                      static_cast<unsigned char>(w),
                                      0,
                                      0,
                                      static_cast<unsigned char>(h >> 8),
                                      static_cast<unsigned char>(h),
                                      8,
                                      6,
                                      0,
                                      0,
                                      0};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
    }

    SceneObject& CanvasRoot() {
        // Made on first use and then kept, so all cards of a test share one canvas.
        if (!canvas) {
            SceneObject& c = engine.scene().CreateObject("Canvas");
            c.AddComponent<Canvas>();
            canvas = c;
        }
        return *canvas;
    }

    static SceneObject& Rect(SceneObject& parent, std::string name, Vector2 topLeft, Vector2 size) {
        SceneObject& o = parent.scene().CreateObject(std::move(name), &parent);
        // The position is the top-left corner with y growing upwards, so a 200x100 body at (40,
        // 1800) reaches down to y 1700.
        o.AddComponent<RectTransform>().Place({0, 0}, topLeft, size, {0, 1});
        return o;
    }

    // A card on the canvas, shown at once: body 200x100 with its top-left corner at (40, 1800),
    // button 300x120 at (100, 400).
    Native_Selfad& Card(std::string name = "Card") {
        SceneObject& o = engine.scene().CreateObject(std::move(name), &CanvasRoot());
        // Kept inactive until its parts are assigned, so the card finds them when it is first
        // enabled.
        o.SetActive(false);
        o.AddComponent<RectTransform>().Stretch();
        Native_Selfad& card = o.AddComponent<Native_Selfad>();
        card.bg = Rect(o, "BG", {40, 1800}, {200, 100}).AddComponent<Image>();
        card.logo = Rect(o, "Logo", {60, 1780}, {50, 50}).AddComponent<Image>();
        SceneObject& btn = Rect(o, "Btn", {100, 400}, {300, 120});
        btn.AddComponent<Image>();
        card.clickBtn = btn;
        card.adtext = Rect(btn, "Text", {0, 0}, {300, 120}).AddComponent<Label>();
        card.btnbgname = kButtonBackground;
        o.SetActive(true);
        return card;
    }

    // Lets the card's delayed request run and answers it with `text`.
    void Answer(const std::string& text) {
        // The first frame sends the card's request, which must be waiting before the reply is
        // posted; the second frame delivers that reply.
        engine.Frame(0.02f);
        host->Post("ADManager", "onRetrurnBtnStr", text);
        engine.Frame(0.02f);
    }

    HeadlessPictureBackend* pictures = nullptr;
    std::filesystem::path assets;
    ObjectRef canvas;
};

}  // namespace devour
