// The menu's field of dots moves on its own: the tick asks for a step, the
// frame takes it before the menu is drawn.
#pragma once

// One step of the menu's field of dots: new dots scattered, walled-in dots
// start to fall and drag down what rests on them, tall columns slide aside
// (once in 51 steps), falling dots move down a row.
void StepMenuGrid();

// The step the tick asked for, if it asked, while the menu is the screen.
void StepMenuGridWhenDue();
