/**
 * The last access answer and checklist template, kept in browser storage so the administrator's
 * incidents get the school's own steps while offline. A copy that cannot be read is ignored.
 */
import { isContinuityKind } from '@qen/contract';
import type { ContinuityAccess, TemplateKind } from '../types';

const accessKey = (suffix: string) => `continuity:access:${suffix}`;
const templateKey = (suffix: string) => `continuity:template:${suffix}`;

function read(key: string): unknown {
  try {
    const text = globalThis.localStorage?.getItem(key);
    return text ? (JSON.parse(text) as unknown) : null;
  } catch {
    return null;
  }
}

function write(key: string, value: unknown) {
  try {
    globalThis.localStorage?.setItem(key, JSON.stringify(value));
  } catch {
    // Storage full or blocked: the copy is only a convenience for the next offline start.
  }
}

export function readStoredAccess(suffix: string): ContinuityAccess | null {
  const value = read(accessKey(suffix)) as Partial<ContinuityAccess> | null;
  return value && typeof value === 'object' && typeof value.canManage === 'boolean'
    ? { canManage: value.canManage, isAdmin: value.isAdmin === true }
    : null;
}

export const storeAccess = (suffix: string, access: ContinuityAccess) => write(accessKey(suffix), access);

const isTemplate = (value: unknown): value is TemplateKind[] =>
  Array.isArray(value) &&
  value.every(
    (k) =>
      k &&
      typeof k === 'object' &&
      isContinuityKind((k as TemplateKind).kind) &&
      Array.isArray((k as TemplateKind).items) &&
      (k as TemplateKind).items.every((i) => i && typeof i.key === 'string' && typeof i.label === 'string'),
  );

export function readStoredTemplate(suffix: string): TemplateKind[] | null {
  const value = read(templateKey(suffix));
  return isTemplate(value) ? value : null;
}

export const storeTemplate = (suffix: string, template: TemplateKind[]) => write(templateKey(suffix), template);
