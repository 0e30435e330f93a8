// This folder's library; its sources sit beside this file.
