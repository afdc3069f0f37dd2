#include "scene/panels/QuitTemplate.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "scene/panels/PanelWidgets.h"
#include "ui/QuitPanel.h"

namespace devour {

Template QuitTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "QuitPanel");
        QuitPanel& quit = root.AddComponent<QuitPanel>();
        panels::Dim(scene, root, 0.6f);
        SceneObject& plate = panels::Node(scene, root, "Panel", {0, 40}, {760, 560});
        panels::AddImage(plate, "UI/common/panel", true);
        SceneObject& header = panels::Node(scene, plate, "Header", {0, 280}, {560, 130});
        panels::AddImage(header, "UI/common/header", true);
        panels::AddLabel(scene, header, "Title", "退出游戏", {0, 4}, {500, 110}, 60);
        panels::AddLabel(scene, plate, "Text", "确定要退出游戏吗？\n再按一次返回键即可退出。",
                         {0, 70}, {680, 200}, 44, Color(0.32f, 0.2f, 0.38f, 1))
            .raycastTarget = false;
        SceneObject& yes = panels::Node(scene, plate, "Quit", {-160, -160}, {280, 120});
        quit.quitButton = panels::AddButton(yes, "UI/common/button_orange", true);
        panels::AddLabel(scene, yes, "Text", "退出", {0, 2}, {240, 100}, 48).raycastTarget = false;
        SceneObject& no = panels::Node(scene, plate, "Stay", {160, -160}, {280, 120});
        quit.stayButton = panels::AddButton(no, "UI/common/button_green", true);
        panels::AddLabel(scene, no, "Text", "取消", {0, 2}, {240, 100}, 48).raycastTarget = false;
        return root;
    };
}

}  // namespace devour
