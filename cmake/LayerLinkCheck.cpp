// Links one game layer whole, with only the layers below it: a call that runs up a layer is an
// undefined symbol here, so the build fails where the arrow is.
int main() {
    return 0;
}
