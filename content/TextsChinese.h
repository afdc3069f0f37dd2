/*
 * Supplies the Chinese side of the game's texts: a table of keyed captions that FindText in
 * Texts.h scans from the top, and a list of monster names that MonsterName picks from by ladder
 * row. The first row with a matching key wins, so a key entered twice would show only its earlier
 * text. An empty text counts as a missing key, because InBothTables tests whether the text it
 * found is empty.
 */
#pragma once
// The Chinese texts of the game by key (see Texts.h), and the monsters' Chinese names.
#include <iterator>
#include <string_view>

#include "content/Ladder.h"
#include "content/TextRow.h"

namespace devour::content {

// clang-format off
inline constexpr TextRow kChineseTexts[] = {
    {"common.continue", "继续"},
    {"common.loading", "加载中…"},
    {"common.new_best", "新纪录！"},
    {"home.title", "吞噬怪兽"},
    {"home.start", "开始游戏"},
    {"home.lucky_box", "幸运宝箱"},
    {"home.lucky_hint", "打开幸运宝箱，免费开始游戏！"},
    {"home.health_notice",
     "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
     "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。"},
    {"lucky.title", "幸运宝箱"},
    {"lucky.offer", "观看3次视频\n24小时内开始游戏不消耗体力"},
    {"lucky.free_left", "免费时间剩余"},
    {"lucky.watch", "看视频"},
    {"lucky.active", "免费畅玩中"},
    {"hud.try", "试用"},
    {"hud.guide_tip", "吃掉比你小的怪兽和苹果，躲开比你大的！"},
    {"hud.ask_tomatoes", "不给苹果，就朝你扔番茄！"},
    {"hud.ask_pumpkins", "不给苹果，怪兽都戴上南瓜头！"},
    {"hud.ask_both", "不给苹果，番茄和南瓜头一起来！"},
    {"result.win", "胜利！"},
    {"result.win_note", "你成为了最强的怪兽"},
    {"result.lose", "失败"},
    {"result.revive", "看视频复活"},
    {"result.give_up", "放弃"},
    {"result.home", "首页"},
    {"result.score", "本局得分"},
    {"wheel.title", "幸运转盘"},
    {"wheel.spin", "抽奖"},
    {"wheel.prize", "恭喜"},
    {"score.title", "本局结算"},
    {"score.kills", "吞噬"},
    {"score.combo", "最高连击"},
    {"score.rank", "排名"},
    {"score.best", "最高分"},
    {"pause.title", "暂停"},
    {"pause.note", "游戏已暂停"},
    {"pause.home", "主页"},
    {"quit.title", "退出游戏"},
    {"quit.question", "确定要退出游戏吗？\n再按一次返回键即可退出。"},
    {"quit.yes", "退出"},
    {"quit.no", "取消"},
    {"settings.title", "设置"},
    {"settings.music", "音乐"},
    {"settings.sound", "音效"},
    {"settings.vibration", "振动"},
    {"settings.language", "语言：中文"},
    {"settings.back", "返回"},
    {"settings.reset", "重置进度"},
    {"settings.reset_question", "重置所有进度？\n最高分、体力和开关将被清除，语言不变。"},
    {"settings.reset_yes", "重置"},
    {"settings.reset_no", "取消"},
    {"settings.more_games", "更多游戏"},
    {"settings.privacy", "隐私政策"},
    {"toast.no_energy", "体力不足"},
};

// One per rung of the ladder, in its order.
inline constexpr std::string_view kChineseMonsterNames[] = {
    "通通萨胡尔", "波内卡安巴拉布", "钦潘齐尼巴纳尼尼", "卡布奇诺刺客", "桃子羊", "特里皮特罗皮",
    "特拉拉雷罗", "利里利拉里拉", "邦邦比尼古西尼", "邦巴拉迪诺鳄鱼", "拉瓦卡", "布尔帕塔平",
    "布尔帕塔平",
};
// MonsterName limits its row to kRungCount and then indexes this array directly, so a list one
// name short would be read past its end. Only the count is tested: a new rung needs its name at
// the same position, or later kinds show a neighbour's.
static_assert(std::size(kChineseMonsterNames) == kRungCount,
              "one Chinese monster name per rung of the ladder");
// clang-format on

}  // namespace devour::content
