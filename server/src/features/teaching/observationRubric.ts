/** The rubric observations are written against: the default, the school's own, and their changes. */
import type { Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { MAX_NOTE, RUBRICS } from './observationRecords.js';
import { list, requireLead, requireOpen, text } from './qualityRecords.js';
import { liveRecord } from './teachingRecords.js';

interface Criterion {
  key: string;
  label: string;
  description: string | null;
}
interface Rubric {
  name: string;
  levels: string[];
  criteria: Criterion[];
  custom: boolean;
}

/** The rubric a school has until it saves its own. Levels lowest first; the first means "not seen". */
export const DEFAULT_RUBRIC: Rubric = {
  name: "QEN's lesson observation rubric",
  levels: ['Not seen in this lesson', 'Beginning', 'Developing', 'Secure', 'Strong'],
  criteria: [
    {
      key: 'purpose',
      label: 'Students knew what they were learning',
      description: 'The aim was said or written, and students could say it back in their own words.',
    },
    {
      key: 'explanation',
      label: 'Explanations were clear',
      description: 'New ideas came with worked examples, and the steps were shown before students worked alone.',
    },
    {
      key: 'participation',
      label: 'Students took part',
      description: 'Most students answered, discussed or worked, not only the few who always volunteer.',
    },
    {
      key: 'checking',
      label: 'Understanding was checked',
      description: 'The teacher asked, looked at work or used quick checks, and changed course when needed.',
    },
    {
      key: 'climate',
      label: 'The room was ready to learn',
      description: 'Time was used well, routines were clear and students were respectful to each other.',
    },
    {
      key: 'practice',
      label: 'Students practised the skill',
      description: 'Students spent time doing the work themselves, with tasks that stretched them.',
    },
  ],
  custom: false,
};

const MAX_LEVELS = 7;
const MAX_CRITERIA = 20;
const MAX_LABEL = 200;

/** The school's rubric: its own when saved, else the default. */
export function rubricOf(storage: Storage, schoolId: string): Rubric {
  const stored = liveRecord(storage, RUBRICS, schoolId, schoolId);
  if (!stored) return structuredClone(DEFAULT_RUBRIC);
  return {
    name: text(stored.data.name) ?? DEFAULT_RUBRIC.name,
    levels: (Array.isArray(stored.data.levels) ? stored.data.levels : []).map(String),
    criteria: list(stored.data.criteria).map((c) => ({
      key: String(c.key),
      label: String(c.label ?? ''),
      description: text(c.description),
    })),
    custom: true,
  };
}

const slug = (label: string) =>
  label
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '')
    .slice(0, 40) || 'item';

/** The rubric as sent, checked: a name, two to seven distinct levels, one to twenty items with labels and unique keys. */
export function checkedRubric(input: {
  name: string;
  levels: string[];
  criteria: Array<{ key?: string | null; label: string; description?: string | null }>;
}): Omit<Rubric, 'custom'> {
  const name = (input.name ?? '').trim();
  if (!name) throw badInput('Give the rubric a name.');
  if (name.length > MAX_LABEL) throw badInput(`Keep the name to ${MAX_LABEL} characters.`);
  const levels = (input.levels ?? []).map((l) => String(l).trim());
  if (levels.length < 2 || levels.length > MAX_LEVELS) throw badInput(`A rubric has from 2 to ${MAX_LEVELS} levels.`);
  if (levels.some((l) => !l || l.length > MAX_LABEL)) throw badInput('Every level needs a name.');
  if (new Set(levels.map((l) => l.toLowerCase())).size !== levels.length)
    throw badInput('Each level needs its own name.');
  const items = input.criteria ?? [];
  if (items.length < 1 || items.length > MAX_CRITERIA) throw badInput(`A rubric has from 1 to ${MAX_CRITERIA} items.`);
  const keys = new Set<string>();
  const criteria = items.map((c) => {
    const label = (c.label ?? '').trim();
    if (!label || label.length > MAX_LABEL) throw badInput('Every item needs a label.');
    const description = (c.description ?? '').trim();
    if (description.length > MAX_NOTE) throw badInput(`Keep each description to ${MAX_NOTE} characters.`);
    let key = (c.key ?? '').trim() || slug(label);
    for (let n = 2; keys.has(key); n += 1) key = `${slug(label)}-${n}`;
    keys.add(key);
    return { key, label, description: description || null };
  });
  return { name, levels, criteria };
}

export function observationRubric(_: unknown, __: unknown, ctx: Context): Rubric {
  const { identity } = requireOpen(ctx);
  return rubricOf(ctx.services.storage, identity.schoolId);
}

export function saveObservationRubric(
  _: unknown,
  { input }: { input: Parameters<typeof checkedRubric>[0] },
  ctx: Context,
) {
  const identity = requireLead(ctx);
  const rubric = checkedRubric(input);
  saveDocument(ctx.services, { collection: RUBRICS, schoolId: identity.schoolId, id: identity.schoolId, data: rubric });
  return rubricOf(ctx.services.storage, identity.schoolId);
}

export function resetObservationRubric(_: unknown, __: unknown, ctx: Context) {
  const identity = requireLead(ctx);
  const stored = liveRecord(ctx.services.storage, RUBRICS, identity.schoolId, identity.schoolId);
  if (stored) markDeleted(ctx.services.storage, stored);
  return rubricOf(ctx.services.storage, identity.schoolId);
}
