import { useCallback, useEffect, useMemo, useState } from 'react';
import type { SchoolWebsiteContent } from '../api/websiteOperations';
import { useWebsite } from './useWebsite';

export interface DraftSection<V> {
  /** The screen's value; null until the website has loaded. */
  value: V | null;
  set: {
    <K extends keyof V>(key: K, next: V[K]): void;
    (change: (old: V) => V): void;
  };
  dirty: boolean;
  save: (message?: string) => Promise<boolean>;
  reset: () => void;
  busy: boolean;
  /** Changes whenever the value is replaced whole (a new draft, "Undo"): editors keyed by it start afresh. */
  generation: number;
}

/**
 * One editor's slice of the draft: its value built by `fromDraft`, changed locally until saved.
 * A new draft from the server replaces the value; `dirty` says whether it differs from the draft's.
 */
export function useDraftSection<V>(
  fromDraft: (draft: SchoolWebsiteContent) => V,
  toInput: (value: V) => unknown = (value) => value,
): DraftSection<V> {
  const { site, save: saveDraft, busy } = useWebsite();
  // The draft's text, so an answer carrying the same draft (after a failed save) keeps what was typed.
  const draftText = site ? JSON.stringify(site.draft ?? {}) : null;
  const mapped = useMemo(
    () => (draftText === null ? null : fromDraft(JSON.parse(draftText) as SchoolWebsiteContent)),
    // `fromDraft` is each screen's fixed mapping.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [draftText],
  );
  const [value, setValue] = useState<V | null>(mapped);
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    setValue(mapped);
    setGeneration((n) => n + 1);
  }, [mapped]);

  const set = useCallback((keyOrChange: unknown, next?: unknown) => {
    setValue((old) => {
      if (old === null) return old;
      if (typeof keyOrChange === 'function') return (keyOrChange as (v: V) => V)(old);
      return { ...old, [keyOrChange as keyof V]: next };
    });
  }, []) as DraftSection<V>['set'];

  const reset = useCallback(() => {
    setValue(mapped);
    setGeneration((n) => n + 1);
  }, [mapped]);

  const dirty = value !== null && mapped !== null && JSON.stringify(value) !== JSON.stringify(mapped);
  const save = useCallback(
    (message?: string) =>
      value === null ? Promise.resolve(false) : saveDraft(toInput(value) as SchoolWebsiteContent, message),
    // `toInput` is each screen's fixed addition.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [value, saveDraft],
  );
  return { value, set, dirty, save, reset, busy, generation };
}
