#pragma once
// A small scene that shows every kind of drawable: the arena background, icon sprites at
// several depths, a skeletal model, a world label, particles, a trail, and a canvas with
// labels (Latin and Chinese), a half-filled bar, a button, a disabled button and a faded
// group. Tests draw it into a surface (tests/platform/RenderDemoTest.cpp).
namespace devour {

class Engine;

void BuildRenderDemo(Engine& engine);

}  // namespace devour
