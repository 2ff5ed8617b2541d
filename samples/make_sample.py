#!/usr/bin/env python3
"""Writes sample.tif: a small RGB image with Exif and GPS directories, saved by Pillow.

Run with a Python that has Pillow (Debian: python3-pil): python3 samples/make_sample.py samples/sample.tif
"""
import sys

from PIL import Image, TiffImagePlugin

Rational = TiffImagePlugin.IFDRational

EXIF_IFD = 0x8769
GPS_IFD = 0x8825

image = Image.linear_gradient("L").resize((32, 24)).convert("RGB")

main = TiffImagePlugin.ImageFileDirectory_v2()
main[0x010F] = "Brantwell"            # Make
main[0x0110] = "Sample camera"        # Model
main[0x0131] = "Pillow"               # Software
main[0x0132] = "2024:05:17 10:21:08"  # DateTime

photo = {}
photo[0x829A] = Rational(1, 250)          # ExposureTime
photo[0x829D] = Rational(56, 10)          # FNumber
photo[0x8827] = 200                       # ISOSpeedRatings
photo[0x9003] = "2024:05:17 10:21:08"     # DateTimeOriginal
photo[0x9209] = 16                        # Flash
photo[0x920A] = Rational(50, 1)           # FocalLength

gps = {}
gps[0x0000] = b"\x02\x02\x00\x00"                              # GPSVersionID
gps[0x0001] = "N"                                              # GPSLatitudeRef
gps[0x0002] = (Rational(52, 1), Rational(31, 1), Rational(12, 1))  # GPSLatitude
gps[0x0003] = "E"                                              # GPSLongitudeRef
gps[0x0004] = (Rational(13, 1), Rational(24, 1), Rational(36, 1))  # GPSLongitude
gps[0x0005] = b"\x00"                                          # GPSAltitudeRef
gps[0x0006] = Rational(34, 1)                                  # GPSAltitude

# Pillow writes a dictionary value as a directory of its own and puts its offset in the entry.
main[EXIF_IFD] = photo
main[GPS_IFD] = gps

image.save(sys.argv[1], tiffinfo=main)
