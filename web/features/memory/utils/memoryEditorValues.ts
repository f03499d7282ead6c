import {
  MEMORY_RESULT_KINDS,
  MEMORY_RESULT_MAX,
  MEMORY_TITLE_MAX,
  splitMemoryTags,
  type MemoryEntryKind,
  type MemoryVisibility,
} from '@qen/contract';
import type { MemoryEntryView, MemoryLink, SaveMemoryEntryInput } from '../api/memoryOperations';

/** What a caller may start a new entry with. */
export interface MemoryDefaults {
  kind?: MemoryEntryKind;
  title?: string;
  body?: string;
  tags?: readonly string[];
  visibility?: MemoryVisibility;
  /** The recurring problem a new entry is added to. */
  threadKey?: string;
}

/** The editor's fields; tags as the text typed. */
export interface MemoryEditorValues {
  kind: MemoryEntryKind;
  title: string;
  body: string;
  tagsText: string;
  result: string;
  visibility: MemoryVisibility;
}

/** Each field from the entry, else from the defaults, else its fallback; the result only from the entry. */
export function startingValues(
  entry: MemoryEntryView | null | undefined,
  defaults: MemoryDefaults = {},
): MemoryEditorValues {
  return {
    kind: entry?.kind ?? defaults.kind ?? 'NOTE',
    title: entry?.title ?? defaults.title ?? '',
    body: entry?.body ?? defaults.body ?? '',
    tagsText: (entry?.tags ?? defaults.tags ?? []).join(', '),
    result: entry?.result ?? '',
    visibility: entry?.visibility ?? defaults.visibility ?? 'ALL_STAFF',
  };
}

export const showsResult = (kind: MemoryEntryKind) => MEMORY_RESULT_KINDS.includes(kind);

/** Why the entry cannot be saved yet, or null. */
export function entryProblem(values: MemoryEditorValues): string | null {
  if (!values.title.trim()) return 'Give the entry a title.';
  if (values.title.length > MEMORY_TITLE_MAX) return `The title can be at most ${MEMORY_TITLE_MAX} characters.`;
  if (showsResult(values.kind) && values.result.length > MEMORY_RESULT_MAX)
    return `"How it turned out" can be at most ${MEMORY_RESULT_MAX} characters.`;
  return null;
}

/**
 * What a save sends. A changed entry stays about the record and the recurring problem it was
 * written for, so only a new one names them; who sees it is a lead's choice alone.
 */
export function saveInputOf(
  values: MemoryEditorValues,
  context: { entry?: MemoryEntryView | null; about?: MemoryLink | null; threadKey?: string | null; isLead: boolean },
): SaveMemoryEntryInput {
  const result = showsResult(values.kind) ? values.result.trim() : '';
  const isNew = !context.entry;
  return {
    id: context.entry?.id ?? null,
    kind: values.kind,
    title: values.title.trim(),
    body: values.body,
    tags: splitMemoryTags(values.tagsText),
    result: result || null,
    ...(context.isLead ? { visibility: values.visibility } : {}),
    ...(isNew && context.about ? { about: context.about } : {}),
    ...(isNew && context.threadKey ? { threadKey: context.threadKey } : {}),
  };
}
