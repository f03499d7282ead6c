/**
 * The checklist an incident starts from: QEN's steps for each kind, the school's own steps (kept,
 * changed and removed here), and the list a new incident or an added kind gets.
 */
import {
  CONTINUITY_CHECKLISTS,
  CONTINUITY_ITEM_LABEL_MAX,
  CONTINUITY_KINDS,
  isContinuityKind,
  isContinuityPhase,
} from '@qen/contract';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { SCHOOL_ITEMS, type ChecklistItem, type SchoolItem } from './continuityRecords.js';

export function schoolItems(storage: Storage, schoolId: string): SchoolItem[] {
  return storage
    .listLive({ collection: SCHOOL_ITEMS, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => r.data as unknown as SchoolItem)
    .sort((a, b) => a.order - b.order || a.label.localeCompare(b.label));
}

/** The key of one of the school's own steps in an incident's checklist. */
export const schoolItemKey = (id: string) => `school:${id}`;

/** Each kind's steps as a new incident gets them: QEN's steps, then the school's own in their order. */
export function checklistTemplate(storage: Storage, schoolId: string) {
  const own = schoolItems(storage, schoolId);
  return CONTINUITY_KINDS.map(([kind, label]) => ({
    kind,
    label,
    items: [
      ...CONTINUITY_CHECKLISTS[kind].map((s) => ({ ...s, kind, done: false })),
      ...own
        .filter((i) => i.kind === kind)
        .map((i) => ({ key: schoolItemKey(i.id), label: i.label, phase: i.phase, kind, link: null, done: false })),
    ],
  }));
}

/** The checklist for these kinds, in their order, each key once, nothing done. */
export function buildChecklist(storage: Storage, schoolId: string, kinds: readonly string[], skip = new Set<string>()) {
  const template = checklistTemplate(storage, schoolId);
  const items: ChecklistItem[] = [];
  const seen = new Set(skip);
  for (const kind of kinds) {
    for (const step of template.find((t) => t.kind === kind)?.items ?? []) {
      if (seen.has(step.key)) continue;
      seen.add(step.key);
      items.push({
        key: step.key,
        label: step.label,
        phase: step.phase,
        kind: step.kind,
        link: step.link ?? null,
        done: false,
        doneAt: null,
        doneByName: null,
        note: null,
        changedAt: null,
      });
    }
  }
  return items;
}

/** Saves one of the school's own steps (a new one without an id); refuses what does not fit. */
export function saveSchoolItem(storage: Storage, schoolId: string, input: Record<string, unknown>): SchoolItem {
  if (!isContinuityKind(input.kind)) throw badInput('Choose a kind of incident.');
  if (!isContinuityPhase(input.phase)) throw badInput('Choose when the item is done.');
  const label = typeof input.label === 'string' ? input.label.trim() : '';
  if (!label) throw badInput('Write the item.');
  if (label.length > CONTINUITY_ITEM_LABEL_MAX)
    throw badInput(`An item is at most ${CONTINUITY_ITEM_LABEL_MAX} characters.`);
  const order = typeof input.order === 'number' && Number.isFinite(input.order) ? Math.trunc(input.order) : 0;
  let id = newId();
  if (input.id != null) {
    const stored = storage.getRecord(SCHOOL_ITEMS, String(input.id));
    if (!stored || stored.deleted || stored.schoolId !== schoolId) throw notFound('That checklist item was not found.');
    id = stored.id;
  }
  const item: SchoolItem = { id, kind: input.kind, phase: input.phase, label, order };
  storage.saveDocument(SCHOOL_ITEMS, id, schoolId, { ...item, schoolId });
  return item;
}

export function deleteSchoolItem(storage: Storage, schoolId: string, id: string): boolean {
  const stored = storage.getRecord(SCHOOL_ITEMS, id);
  if (!stored || stored.deleted || stored.schoolId !== schoolId) throw notFound('That checklist item was not found.');
  storage.putRecord({ ...stored, deleted: true, updatedMs: storage.stamp() });
  return true;
}
