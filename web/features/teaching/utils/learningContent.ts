/** The rules of learning content: grade texts, the form's input, card texts and actions, the module picker. */

export const CONTENT_TYPES = [
  ['FACT', 'Fact'],
  ['IMAGE', 'Image'],
  ['VIDEO', 'Video'],
  ['BOOK', 'Book'],
  ['MODULE', 'Module'],
] as const;
export type ContentType = (typeof CONTENT_TYPES)[number][0];
export const READING_LEVELS = ['Beginner', 'Intermediate', 'Advanced'] as const;
/** The most items a module holds. */
export const MAX_MODULE_ITEMS = 50;
/** The highest grade level: 0 is early years, 1 to 12 the school years. */
export const TOP_GRADE = 12;

export type ContentListFilter = 'MINE' | 'ALL' | 'PENDING_REVIEW' | 'MODULE_ITEMS';

export interface ModuleItem {
  id: string;
  type: string;
  title: string;
  isPublished: boolean;
}

export interface LearningContent {
  id: string;
  type: string;
  title: string;
  author?: string | null;
  category?: string | null;
  body?: string | null;
  mediaUrl?: string | null;
  bookAssetUrl?: string | null;
  duration?: string | null;
  pages?: number | null;
  ageRangeMin?: number | null;
  ageRangeMax?: number | null;
  classLevels?: number[] | null;
  readingLevel?: string | null;
  tags?: string[] | null;
  isPublished: boolean;
  viewCount?: number | null;
  likeCount?: number | null;
  averageRating?: number | null;
  createdAt?: string | null;
  authorName?: string | null;
  isMine?: boolean | null;
  gradeFrom?: number | null;
  gradeTo?: number | null;
  itemCount?: number | null;
  items?: ModuleItem[] | null;
  reviewStatus?: string | null;
  reviewNote?: string | null;
  submittedAt?: string | null;
}

export interface LearningSubject {
  key: string;
  label: string;
}

/** The form's values: every field as the boxes hold it; a grade is "" for "Any". */
export interface ContentFormValues {
  type: ContentType;
  title: string;
  author: string;
  category: string;
  body: string;
  mediaUrl: string;
  bookAssetUrl: string;
  duration: string;
  pages: string;
  readingLevel: string;
  gradeFrom: string;
  gradeTo: string;
  tags: string;
  items: ModuleItem[];
}

/** What create and update send. */
export interface LearningContentInput {
  type: string;
  title: string;
  author?: string;
  category?: string;
  body?: string;
  mediaUrl?: string;
  bookAssetUrl?: string;
  duration?: string;
  pages?: number;
  readingLevel?: string;
  gradeFrom: number | null;
  gradeTo: number | null;
  tags: string[];
  items?: string[];
}

export const typeLabel = (type: string) => CONTENT_TYPES.find(([value]) => value === type)?.[1] ?? type;

/** "Early years" for 0 or less, else "Grade <n>". */
export const gradeLabel = (level: number) => (level <= 0 ? 'Early years' : `Grade ${level}`);

/** The range two grade boxes give ("" is "Any"): "All grades", "Grade 5", "Early years to grade 3". */
export function gradeRangeText(from: string | number | null | undefined, to: string | number | null | undefined) {
  const empty = (v: unknown) => v === '' || v === null || v === undefined;
  if (empty(from) && empty(to)) return 'All grades';
  const low = empty(from) ? 0 : Number(from);
  const high = empty(to) ? TOP_GRADE : Number(to);
  if (low === high) return gradeLabel(low);
  return `${gradeLabel(low)} to ${high <= 0 ? 'early years' : `grade ${high}`}`;
}

/** Whether both grades are set and the first is above the second. */
export const gradesReversed = (from: string, to: string) => from !== '' && to !== '' && Number(from) > Number(to);

/** The form's values for a new item, or for an item being edited. */
export function formValues(item?: LearningContent | null): ContentFormValues {
  const text = (value: string | number | null | undefined) =>
    value === null || value === undefined ? '' : String(value);
  return {
    type: (CONTENT_TYPES.some(([t]) => t === item?.type) ? item?.type : 'FACT') as ContentType,
    title: text(item?.title),
    author: text(item?.author),
    category: text(item?.category),
    body: text(item?.body),
    mediaUrl: text(item?.mediaUrl),
    bookAssetUrl: text(item?.bookAssetUrl),
    duration: text(item?.duration),
    pages: text(item?.pages),
    readingLevel: text(item?.readingLevel),
    gradeFrom: text(item?.gradeFrom),
    gradeTo: text(item?.gradeTo),
    tags: (item?.tags ?? []).join(', '),
    items: item?.items ?? [],
  };
}

/** What the form sends: texts trimmed and left out when empty, "Any" as null, tags split at commas. */
export function toContentInput(values: ContentFormValues): LearningContentInput {
  const input: LearningContentInput = {
    type: values.type,
    title: values.title.trim(),
    gradeFrom: values.gradeFrom === '' ? null : Number(values.gradeFrom),
    gradeTo: values.gradeTo === '' ? null : Number(values.gradeTo),
    tags: values.tags
      .split(',')
      .map((tag) => tag.trim())
      .filter(Boolean),
  };
  for (const key of ['author', 'body', 'mediaUrl', 'bookAssetUrl', 'duration'] as const) {
    const trimmed = values[key].trim();
    if (trimmed) input[key] = trimmed;
  }
  if (values.category) input.category = values.category;
  if (values.readingLevel) input.readingLevel = values.readingLevel;
  if (values.pages.trim() !== '') input.pages = Number(values.pages);
  if (values.type === 'MODULE') input.items = values.items.map((item) => item.id);
  return input;
}

/** Why save is not possible yet, or null: a blank title, a module without items, reversed grades. */
export function saveBlocker(values: ContentFormValues): string | null {
  if (!values.title.trim()) return 'Give it a title';
  if (values.type === 'MODULE' && values.items.length === 0) return 'Add at least one item to the module';
  if (gradesReversed(values.gradeFrom, values.gradeTo)) return "'From grade' must not be above 'To grade'.";
  return null;
}

/** The status a card shows. */
export function contentStatus(item: Pick<LearningContent, 'isPublished' | 'reviewStatus'>): string {
  if (item.isPublished) return 'Published';
  if (item.reviewStatus === 'PENDING') return 'Awaiting approval';
  if (item.reviewStatus === 'REJECTED') return 'Changes asked';
  return 'Draft';
}

/** "1 view", "3 views". */
export const countText = (count: number | null | undefined, one: string, many: string) => {
  const n = count ?? 0;
  return `${n} ${n === 1 ? one : many}`;
};

export type CardAction = 'edit' | 'takeDown' | 'submit' | 'unpublish' | 'publish' | 'sendBack' | 'delete';

/** The actions a card offers, in order, to a teacher or the administrator. */
export function cardActions(item: Pick<LearningContent, 'isPublished' | 'reviewStatus'>, asTeacher: boolean) {
  const actions: CardAction[] = ['edit'];
  if (asTeacher) {
    if (item.isPublished) actions.push('takeDown');
    else if (item.reviewStatus !== 'PENDING') actions.push('submit');
  } else {
    actions.push(item.isPublished ? 'unpublish' : 'publish');
    if (!item.isPublished && item.reviewStatus === 'PENDING') actions.push('sendBack');
  }
  actions.push('delete');
  return actions;
}

/** The options the module picker lists: not already in the module, not the module itself, the first eight. */
export function pickerOptions(
  options: readonly ModuleItem[],
  chosen: readonly ModuleItem[],
  excludeId?: string | null,
) {
  const taken = new Set(chosen.map((item) => item.id));
  return options.filter((option) => !taken.has(option.id) && option.id !== excludeId).slice(0, 8);
}

/** The list moved: the item at `index` swapped with its neighbour `by` places away. */
export function moveItem<T>(list: readonly T[], index: number, by: -1 | 1): T[] {
  const target = index + by;
  if (target < 0 || target >= list.length) return [...list];
  const next = [...list];
  [next[index], next[target]] = [next[target], next[index]];
  return next;
}
