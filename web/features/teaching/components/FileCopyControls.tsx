import type { ReactNode } from 'react';
import { KitButton } from '@/core/ui/compact/kit';
import type { useLessonNoteFileCopy } from '../hooks/useLessonNoteFileCopy';

/**
 * Opening a note's file and "Keep a copy on this computer", with the copy's error beneath; both wait
 * while either runs. `children` come first in the row (a caller's own file label).
 */
export function FileCopyControls({
  copy,
  openText,
  rowClassName,
  errorClassName,
  children,
}: {
  copy: ReturnType<typeof useLessonNoteFileCopy>;
  openText: string;
  rowClassName: string;
  errorClassName: string;
  children?: ReactNode;
}) {
  const busy = copy.busy !== null;
  return (
    <div>
      <div className={rowClassName}>
        {children}
        <KitButton kind="ghost" disabled={busy} onClick={() => void copy.open()}>
          {copy.busy === 'open' ? 'Opening…' : openText}
        </KitButton>
        <label>
          <input
            type="checkbox"
            checked={copy.hasCopy}
            disabled={busy}
            onChange={(event) => void copy.setKeep(event.target.checked)}
          />{' '}
          {copy.busy === 'keep' ? 'Saving…' : 'Keep a copy on this computer'}
        </label>
      </div>
      {copy.error && (
        <p className={errorClassName} role="alert">
          {copy.error}
        </p>
      )}
    </div>
  );
}
