/**
 * The rules of the policy screens: which policies a list shows, what the form sends, when it may
 * save, and what each category action sends. Plain functions, so each rule is tested on its own.
 */
import { DOCUMENT_UPLOADS } from '@qen/contract';

export type ContentType = 'TEXT' | 'PDF';

export interface PolicyRecord {
  id: string;
  school?: string | null;
  category?: string | null;
  title?: string | null;
  contentType?: string | null;
  bodyHtml?: string | null;
  pdfUrl?: string | null;
  pdfFileName?: string | null;
  isPublished?: boolean | number | null;
  order?: number | null;
  sortOrder?: number | null;
  isDirty?: boolean | number | null;
  _deleted?: boolean | number | null;
  createdAt?: string | null;
}

export interface PolicyCategory {
  name: string;
  isVisible: boolean;
  order: number;
}

/** What the form holds while it is edited; "Order" stays the text typed. */
export interface PolicyForm {
  title: string;
  category: string;
  contentType: ContentType;
  bodyHtml: string;
  pdfUrl: string | null;
  pdfFileName: string | null;
  isPublished: boolean;
  order: string;
}

/** What a save sends. */
export interface PolicyValues {
  title: string;
  category: string;
  contentType: ContentType;
  bodyHtml: string | null;
  pdfUrl: string | null;
  pdfFileName: string | null;
  isPublished: boolean;
  order: number;
}

const truthy = (value: unknown) => value === true || value === 1;

/** A policy's position within its category: the local column first, then the server field, else 0. */
export const policyOrder = (policy: Pick<PolicyRecord, 'order' | 'sortOrder'>): number =>
  Number(policy.sortOrder ?? policy.order ?? 0) || 0;

/** Missing counts as published; the local store keeps 1 or 0. */
export const isPublished = (policy: Pick<PolicyRecord, 'isPublished'>) =>
  policy.isPublished == null || truthy(policy.isPublished);

export const isPending = (policy: Pick<PolicyRecord, 'isDirty'>) => truthy(policy.isDirty);

/** The policies a list shows: live, of the chosen category, matching the search, in category then order. */
export function visiblePolicies(
  policies: readonly PolicyRecord[],
  { category, search }: { category: string; search: string },
): PolicyRecord[] {
  const text = search.trim().toLowerCase();
  return policies
    .filter((p) => !truthy(p._deleted))
    .filter((p) => !category || p.category === category)
    .filter(
      (p) =>
        !text ||
        String(p.title ?? '')
          .toLowerCase()
          .includes(text),
    )
    .sort(
      (a, b) => String(a.category ?? '').localeCompare(String(b.category ?? '')) || policyOrder(a) - policyOrder(b),
    );
}

/** "3 policies", "1 policy in Conduct". */
export function policyCountText(count: number, category: string): string {
  return `${count} ${count === 1 ? 'policy' : 'policies'}${category ? ` in ${category}` : ''}`;
}

export const categoryCountText = (count: number) => `${count} ${count === 1 ? 'category' : 'categories'}`;

/** The form's starting values: the edited policy's, or a new published rich-text policy at order 0. */
export function formOf(policy: PolicyRecord | null): PolicyForm {
  return {
    title: policy?.title ?? '',
    category: policy?.category ?? '',
    contentType: policy?.contentType === 'PDF' ? 'PDF' : 'TEXT',
    bodyHtml: policy?.bodyHtml ?? '',
    pdfUrl: policy?.pdfUrl ?? null,
    pdfFileName: policy?.pdfFileName ?? null,
    isPublished: policy ? isPublished(policy) : true,
    order: String(policy ? policyOrder(policy) : 0),
  };
}

/** Rich text that shows nothing (empty paragraphs, spaces) is no content. */
const hasText = (html: string) =>
  html
    .replace(/<[^>]*>/g, '')
    .replace(/&nbsp;/g, ' ')
    .trim() !== '';

export function canSave(form: PolicyForm): boolean {
  if (!form.title.trim() || !form.category) return false;
  return form.contentType === 'TEXT' ? hasText(form.bodyHtml) : !!form.pdfUrl;
}

/** What a save sends: only the chosen kind's content, the other kind's fields null. */
export function policyValues(form: PolicyForm): PolicyValues {
  const isText = form.contentType === 'TEXT';
  const order = Number.parseInt(form.order, 10);
  return {
    title: form.title.trim(),
    category: form.category,
    contentType: form.contentType,
    bodyHtml: isText ? form.bodyHtml : null,
    pdfUrl: isText ? null : form.pdfUrl,
    pdfFileName: isText ? null : form.pdfFileName,
    isPublished: form.isPublished,
    order: Number.isFinite(order) ? order : 0,
  };
}

/** Every category name, after moving the one at `index` one place up (-1) or down (+1); null at an end. */
export function movedNames(list: readonly PolicyCategory[], index: number, step: -1 | 1): string[] | null {
  const target = index + step;
  if (index < 0 || index >= list.length || target < 0 || target >= list.length) return null;
  const names = list.map((c) => c.name);
  [names[index], names[target]] = [names[target], names[index]];
  return names;
}

/** The name a rename sends, or null when the edit just ends (blank, or unchanged). */
export function renameTo(oldName: string, typed: string): string | null {
  const name = typed.trim();
  return name && name !== oldName ? name : null;
}

export const categoryLabel = (c: Pick<PolicyCategory, 'name' | 'isVisible'>) =>
  c.isVisible ? c.name : `${c.name} (hidden)`;

export const NOT_A_PDF = 'Please choose a PDF file.';
export const PDF_TOO_LARGE = 'PDF is too large — the limit is 10MB.';

/** Why a chosen file cannot be uploaded as a policy, or null: a PDF by type or by name, within the limit. */
export function pdfFileProblem(file: Pick<File, 'name' | 'type' | 'size'>): string | null {
  if (file.type !== 'application/pdf' && !file.name.toLowerCase().endsWith('.pdf')) return NOT_A_PDF;
  if (file.size > DOCUMENT_UPLOADS.policyPdf.maxBytes) return PDF_TOO_LARGE;
  return null;
}

/**
 * The address "Open" goes to: a web address as it is, a path the server answered relative to itself
 * (the demo school's file) on the school server; anything else (a script address in a synced record,
 * say) opens nothing.
 */
export function openableLink(link: string, serverBase: string): string | null {
  if (/^https?:\/\//i.test(link)) return link;
  if (link.startsWith('/') && !link.startsWith('//')) return `${serverBase.replace(/\/+$/, '')}${link}`;
  return null;
}
