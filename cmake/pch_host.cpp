// Compiles the shared precompiled Qt headers once; the targets of the tree
// reuse them.
int main()
{
    return 0;
}
