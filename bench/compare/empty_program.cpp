// What any process costs to start and to end, linked as `zepbc` is: a static program that does
// nothing. The comparison with Lua's compiler times it too, to show the floor under its ratios.
int main() { return 0; }
