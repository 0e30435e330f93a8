#pragma once
// Each test program registers the component types of the folders it links, once, before any
// test runs (lowest folder first, as the game does). Every test folder defines it once.
void RegisterProgramComponents();
