// Makes every numbered screen of the program (the program makes each on its first use), for
// tests that look at all of them.
#pragma once

namespace testsupport {

void makeEveryScreen();

} // namespace testsupport
