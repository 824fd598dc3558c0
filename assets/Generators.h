// Every member maker of data.dat, grouped by the file that holds it.
#pragma once

#include <filesystem>

#include "assets/Bytes.h"

namespace Assets {

struct Context {
    std::filesystem::path sourceDir; // assets/ in the source tree: scores and texts
};

// menus/
Bytes MakeTitleBackground(); // タイトル1, also the filing screen's background
Bytes MakeTitleLogo();       // タイトル2
Bytes MakeLightParticle();   // 光エフェクト
Bytes MakeMenuWords();       // 文字セット
Bytes MakeMenuWords2();      // 文字セット2
Bytes MakeConfigWords();     // コンフィグ
Bytes MakeMusicTitles();     // music
Bytes MakeNameEntryGlyphs(); // 入力文字
Bytes MakeStaffRoll();       // スタッフロール
Bytes MakeStaffRollBackground();
Bytes MakeResult();       // リザルト
Bytes MakeResultDigits(); // リザルト数字

// hud/
Bytes MakeFrame();       // フレーム
Bytes MakeFrameDigits(); // フレーム数字
Bytes MakeFrameLabels(); // フレーム文字
Bytes MakeLifeGauge();   // ライフゲージ
Bytes MakeMarkers();     // Marker
Bytes MakeDreamGauge();  // 夢ゲージ
Bytes MakeItems();       // アイテム
Bytes MakeDreamItems();  // 夢アイテム

// field/: bullets
Bytes MakeColourBalls(); // 色玉
Bytes MakeSmallBalls();  // 小玉
Bytes MakeMediumBalls(); // 中玉
Bytes MakeLargeBalls();  // 大玉
Bytes MakeThinBalls();   // 細玉
Bytes MakeCrystals();    // クリスタル
Bytes MakeDiamonds();    // ダイヤ
Bytes MakeSlugs();       // 弾丸
Bytes MakeRice();        // 米弾
Bytes MakeKnife();       // ナイフ
Bytes MakeKnife2();      // ナイフ2
Bytes MakeSpawnGlows();  // 発生エフェクト
Bytes MakeLasers();      // レーザー

// field/: the player
Bytes MakeShip();         // 自機
Bytes MakeOption();       // オプション
Bytes MakeShot();         // ショット
Bytes MakeSubShot();      // サブショット
Bytes MakeSubShotRed();   // サブショット赤
Bytes MakeHomingShot();   // サブショットホーミング
Bytes MakeLaserMuzzle();  // サブショットレーザー
Bytes MakePoweredShot();  // 強化ショット
Bytes MakeBarrier();      // Barrier
Bytes MakeSlowEffect();   // SlowEffect (premultiplied)
Bytes MakeBombOrbs();     // ボム1
Bytes MakeBombTriangle(); // ボム2
Bytes MakeRing();         // リング
Bytes MakeBombCircle();   // 円

// field/: enemies and bosses
Bytes MakeBoss1();           // 1ボス
Bytes MakeBoss2();           // 2ボス
Bytes MakePumpkin();         // カボチャ
Bytes MakeLastBoss();        // ラスボス
Bytes MakeSpinner();         // SpinSpin
Bytes MakeNeedle();          // とげとげ
Bytes MakeWingedEye();       // 羽眼
Bytes MakeDarkMatterLarge(); // ダークマター大
Bytes MakeDarkMatter();      // ダークマター
Bytes MakeEye();             // 眼
Bytes MakeEye2();            // 眼2
Bytes MakeFlame();           // 炎
Bytes MakeEnemyDeath();      // 敵死亡
Bytes MakeMagicCircle();     // 魔法陣

// field/: scenery and the members no screen shows
Bytes MakeClouds();          // 雲
Bytes MakePurple();          // 紫
Bytes MakeNightSky();        // 夜空
Bytes MakeVortex();          // 渦
Bytes MakeArenaCircle1();    // 魔方陣背景
Bytes MakeArenaCircle2();    // 魔方陣背景2
Bytes MakePentagram();       // 五芒星
Bytes MakeHexagram();        // 六芒星
Bytes MakeDreamBackground(); // 夢背景
Bytes MakeGreenBackground(); // 緑背景

// sounds/: one maker per effect, by member index 75..105
Bytes MakeSound(int index);

// texts/ and music/ come from files in the source tree.
Bytes MakeText(const Context& ctx, const char* file);
Bytes MakeTrack(const Context& ctx, const char* score, int serial);

} // namespace Assets
