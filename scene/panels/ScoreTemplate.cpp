/*
 * Builds the score summary as a tree of objects and hands its live parts to the ScorePanel on the
 * root. The panel component is added first, and its references are filled in as the matching
 * labels and the button are made. The numbers start as "0" placeholders; no match result is read
 * here. Four of the five figures go through one row helper, while the match score has its own
 * larger layout.
 */
#include "scene/panels/ScoreTemplate.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/panels/PanelWidgets.h"
#include "ui/ScorePanel.h"

namespace devour {

namespace {

const Color kInk(0.32f, 0.2f, 0.38f, 1);

// Returns only the value label, since the icon and caption never change after building. The y
// offset is measured from the middle of the plate. The caption is aligned left and the value
// right, so longer numbers grow toward the caption.
Label& FigureRow(Scene& scene, SceneObject& plate, const char* name, const char* icon,
                 content::TextKey caption, float y) {
    SceneObject& row = panels::Node(scene, plate, name, {0, y}, {720, 130});
    SceneObject& symbol = panels::Node(scene, row, "Icon", {-290, 0}, {110, 110});
    panels::AddImage(symbol, icon).raycastTarget = false;
    Label& text = panels::AddText(scene, row, "Text", caption, {-60, 0}, {300, 100}, 50, kInk);
    text.alignment = TextAnchor::MiddleLeft;
    Label& value = panels::AddLabel(scene, row, "Value", "0", {220, 0}, {280, 100}, 58,
                                    Color(0.9f, 0.45f, 0.1f, 1));
    value.alignment = TextAnchor::MiddleRight;
    value.bold = true;
    return value;
}

}  // namespace

Template ScoreTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "ScorePanel");
        ScorePanel& summary = root.AddComponent<ScorePanel>();
        panels::Dim(scene, root, 0.75f);

        SceneObject& plate = panels::Node(scene, root, "Panel", {0, 40}, {880, 1240});
        panels::AddImage(plate, "UI/common/panel", true);
        // The plate is 1240 high, so y = 620 puts the header's middle on its top edge, half above
        // and half inside.
        SceneObject& header = panels::Node(scene, plate, "Header", {0, 620}, {600, 130});
        panels::AddImage(header, "UI/common/header", true);
        panels::AddText(scene, header, "Title", "score.title", {0, 4}, {540, 110}, 60);

        SceneObject& scoreRow = panels::Node(scene, plate, "Score", {0, 400}, {720, 260});
        SceneObject& star = panels::Node(scene, scoreRow, "Icon", {0, 90}, {110, 110});
        panels::AddImage(star, "UI/common/icon_star").raycastTarget = false;
        Label& score = panels::AddLabel(scene, scoreRow, "Value", "0", {0, -40}, {700, 150}, 120,
                                        Color(0.9f, 0.45f, 0.1f, 1));
        score.bold = true;
        summary.score = score;
        // Rows step down by 140 (170, 30, -110, -250) and are 130 high, which leaves a gap of 10
        // between them. A further row at -390 would run into the continue button, whose top is at
        // -470 + 75 = -395.
        summary.kill = FigureRow(scene, plate, "Kill", "UI/common/icon_kill", "score.kills", 170);
        summary.combo = FigureRow(scene, plate, "Combo", "UI/common/icon_combo", "score.combo", 30);
        summary.rank = FigureRow(scene, plate, "Rank", "UI/common/icon_crown", "score.rank", -110);
        summary.highScore =
            FigureRow(scene, plate, "HighScore", "UI/common/icon_trophy", "score.best", -250);

        SceneObject& next = panels::Node(scene, plate, "Continue", {0, -470}, {440, 150});
        summary.continueButton = panels::AddButton(next, "UI/common/button_green", true);
        panels::AddText(scene, next, "Text", "common.continue", {0, 4}, {380, 120}, 56)
            .raycastTarget = false;
        return root;
    };
}

}  // namespace devour
