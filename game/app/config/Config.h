// The game's settings: the 15 keys of config.ini in the current directory, read once on first use
// and written back when the program ends normally.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Qor {

class Config {
public:
    // The process's record: the first call reads config.ini and arranges its writing at exit.
    static Config& GetInstance();

    // Every field from the file at path, clamped; what the file lacks keeps its default.
    void Read(const wchar_t* path);
    // The same from a file's text (UTF-8), as the profile functions would find it there.
    void ReadText(std::string_view text);
    // Sets the 15 keys in the file at path, keeping every other line, and replaces it in one
    // step. False, with the old file intact, when nothing was written.
    bool Write(const wchar_t* path) const;
    // The text (UTF-8) of a file that held old, with the 15 keys set as Write sets them.
    std::string Merged(const std::string& old) const;

    // Stores volume clamped to 0 ... 100.
    void SetSEVolume(int32_t volume);
    // Threshold as a fraction of full deflection, in single precision: a stick position counts
    // only when it passes it strictly.
    float StickDeadZone() const { return float(Threshold) * 0.001f; }

    int32_t BGM = 100;
    int32_t SE = 90;
    // Joystick buttons.
    int32_t slow = 0;
    int32_t shot = 1;
    int32_t bomb = 2;
    int32_t pause = 3;
    // Stick dead zone in thousandths of full deflection.
    int32_t Threshold = 500;
    // Window client size.
    int32_t width = 800;
    int32_t height = 600;
    // Flags, 0 or 1.
    uint8_t FullScreen = 0;
    uint8_t AskWindowMode = 0;
    uint8_t NonUseDirectInput = 0;
    uint8_t NonWaitVSync = 0;
    uint8_t NonUsePerformanceCounter = 0;
    uint8_t DisableAero = 1;
};

// "%d" of value in one static buffer, overwritten by the next call.
const wchar_t* FormatInt(int value);

// The current directory followed by "\config.ini"; empty when the directory cannot be read.
std::wstring ConfigPath();

} // namespace Qor
