#include <cstdio>

int game_main(int, char**)
{
    std::puts("zelkadon");
    return 0;
}
