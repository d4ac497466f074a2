"""The main menu scene, one module per part of its content:

    showroom  the 3D hall under the menu: the turning platform with the five vehicles, the
              walls, the lights and the showroom camera
    widgets   the menu's own UI pieces (coin chips, round icon buttons, bars, badges)
    panels    the panels the main menu manager switches between
    scene     the scene put together, and the command line that checks and writes it
"""
