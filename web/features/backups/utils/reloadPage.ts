/** Reloads the whole page (after a restore, so every screen reads the restored database). */
export function reloadPage(): void {
  window.location.reload();
}
