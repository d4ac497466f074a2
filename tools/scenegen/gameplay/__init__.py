"""The gameplay scene, assets/scenes/DovovOzuzuGameplay.json, and its templates: one module
per part of the content; `scene` puts them together and writes them."""
