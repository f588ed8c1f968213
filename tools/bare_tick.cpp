// The floor of any program that wakes twice a second: it sleeps half a second
// at a time and does nothing else. Each wake-up costs the system's own work
// (the timer, the switch into the process and back), which no program can
// save; scripts/measure reads this program's CPU time beside Vellary's idle.

#include <ctime>

int main()
{
    const timespec half{0, 500'000'000};
    for (;;)
        nanosleep(&half, nullptr);
}
