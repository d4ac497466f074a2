#include <cstdio>

int main() {
    std::puts("dovovozuzu: under construction");
    return 0;
}
