/**
 * The compact kit: dense building blocks for the newer screens, all styled by
 * the one "kit" module. Screens built on it query the server directly.
 */
import { gql, useApolloClient } from '@apollo/client';
import {
  createContext,
  useContext,
  useEffect,
  useId,
  useState,
  type ButtonHTMLAttributes,
  type InputHTMLAttributes,
  type ReactNode,
  type SelectHTMLAttributes,
  type TextareaHTMLAttributes,
} from 'react';
import { humanizeEnum } from './kitHelpers';
import styles from './kit.module.css';
import { errorText } from '@/core/data/errors';
import { useContainedFocus } from '@/core/ui/kit/useContainedFocus';
import { EmptyState, ErrorNotice } from '@/core/ui/kit/ScreenStates';

/** The kit's style classes, for screens that lay out their own cards and rows. */
export const kitStyles = styles;

const cx = (...names: Array<string | false | undefined>) => names.filter(Boolean).join(' ');

export function KitPage({
  title,
  hint,
  actions,
  children,
}: {
  title: ReactNode;
  hint?: ReactNode;
  actions?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <section className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>{title}</h1>
          {hint && <p className={styles.hint}>{hint}</p>}
        </div>
        {actions && <div className={styles.actions}>{actions}</div>}
      </header>
      {children}
    </section>
  );
}

export function KitTabs<V extends string>({
  tabs,
  value,
  onChange,
}: {
  tabs: ReadonlyArray<readonly [V, ReactNode]>;
  value: V;
  onChange: (value: V) => void;
}) {
  return (
    <div className={styles.tabs} role="tablist">
      {tabs.map(([tabValue, label]) => (
        <button
          key={tabValue}
          type="button"
          role="tab"
          aria-selected={tabValue === value}
          className={cx(styles.tab, tabValue === value && styles.tabActive)}
          onClick={() => onChange(tabValue)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}

export type KitButtonKind = 'primary' | 'ghost' | 'danger';

export function KitButton({
  kind = 'primary',
  className,
  children,
  ...props
}: ButtonHTMLAttributes<HTMLButtonElement> & { kind?: KitButtonKind }) {
  return (
    <button {...props} type="button" className={cx(styles.btn, styles[`btn-${kind}`], className)}>
      {children}
    </button>
  );
}

export type KitTone = 'muted' | 'ok' | 'teal' | 'warn' | 'bad';

export function KitBadge({ tone = 'muted', children }: { tone?: KitTone; children?: ReactNode }) {
  return <span className={cx(styles.badge, tone !== 'muted' && styles[`badge-${tone}`])}>{children}</span>;
}

export interface KitColumn<Row> {
  /** Header text, also the cell key. */
  head: string;
  cell: (row: Row) => ReactNode;
  width?: number | string;
}

export interface KitTableState {
  loading?: boolean;
  error?: { message?: string } | null;
}

/** A table with its loading, error and empty states. */
export function KitTable<Row extends Record<string, unknown>>({
  columns,
  rows,
  state = {},
  empty = 'Nothing here yet.',
  rowKey = 'id',
}: {
  columns: ReadonlyArray<KitColumn<Row>>;
  rows: ReadonlyArray<Row> | null | undefined;
  state?: KitTableState;
  empty?: ReactNode;
  rowKey?: string;
}) {
  const list = rows ?? [];
  if (state.error) return <ErrorNotice>{state.error.message || 'Could not load this list.'}</ErrorNotice>;
  if (state.loading && list.length === 0) return <p className={styles.hint}>Loading…</p>;
  if (list.length === 0) return <EmptyState>{empty}</EmptyState>;
  return (
    <div className={styles.tableWrap}>
      <table className={styles.table}>
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column.head} style={column.width !== undefined ? { width: column.width } : undefined}>
                {column.head}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {list.map((row, index) => (
            <tr key={String(row[rowKey] ?? index)}>
              {columns.map((column) => (
                <td key={column.head}>{column.cell(row)}</td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export interface KitModalProps {
  title: ReactNode;
  onClose: () => void;
  onSave?: () => void;
  saving?: boolean;
  saveLabel?: string;
  canSave?: boolean;
  /** Buttons of the caller's own in place of "Cancel" and the save button. */
  footer?: ReactNode;
  /** The name the dialog is announced by, where the title is not plain text. */
  label?: string;
  /** A "×" beside the title, and a click on the dimmed page around the box, close it too. */
  dismissible?: boolean;
  /** A click on the dimmed page around the box closes it (no "×"). */
  outsideCloses?: boolean;
  children?: ReactNode;
}

/**
 * The frame of the compact kit's modals: named by its title, focus taken in when it opens and
 * given back when it closes, Tab kept inside, and Escape going the way of the close button.
 */
export function KitDialogFrame({
  title,
  label,
  onClose,
  backdropClass,
  dialogClass,
  footer,
  dismissible = false,
  outsideCloses = dismissible,
  children,
}: {
  title: ReactNode;
  label?: string;
  onClose: () => void;
  backdropClass: string;
  dialogClass: string;
  footer: ReactNode;
  dismissible?: boolean;
  outsideCloses?: boolean;
  children?: ReactNode;
}) {
  const titleId = useId();
  const { ref, onKeyDown } = useContainedFocus<HTMLDivElement>(true, false, onClose);
  return (
    // The keyboard has its own way out (Escape, above); a click on the dimmed page is the pointer's.
    // eslint-disable-next-line jsx-a11y/click-events-have-key-events, jsx-a11y/no-static-element-interactions
    <div
      className={backdropClass}
      onKeyDown={onKeyDown}
      onClick={outsideCloses ? (event) => event.target === event.currentTarget && onClose() : undefined}
    >
      <div
        ref={ref}
        tabIndex={-1}
        className={dialogClass}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        aria-labelledby={label === undefined ? titleId : undefined}
      >
        <h2 id={titleId} className={styles.modalTitle}>
          {title}
        </h2>
        <div className={styles.modalBody}>{children}</div>
        <div className={styles.modalFoot}>{footer}</div>
        {dismissible && (
          <KitButton kind="ghost" aria-label="Close" className={styles.modalClose} onClick={onClose}>
            ×
          </KitButton>
        )}
      </div>
    </div>
  );
}

/** A modal with a save button; Escape closes it like "Cancel". */
export function KitModal({
  title,
  onClose,
  onSave,
  saving = false,
  saveLabel = 'Save',
  canSave = true,
  footer,
  label,
  dismissible,
  outsideCloses,
  children,
}: KitModalProps) {
  return (
    <KitDialogFrame
      title={title}
      label={label}
      dismissible={dismissible}
      outsideCloses={outsideCloses}
      onClose={onClose}
      backdropClass={styles.backdrop}
      dialogClass={styles.modal}
      footer={
        footer ?? (
          <>
            <KitButton kind="ghost" onClick={onClose}>
              {onSave ? 'Cancel' : 'Close'}
            </KitButton>
            {onSave && (
              <KitButton onClick={onSave} disabled={saving || !canSave}>
                {saving ? 'Saving…' : saveLabel}
              </KitButton>
            )}
          </>
        )
      }
    >
      {children}
    </KitDialogFrame>
  );
}

/** Set inside a `KitField`, whose visible label already names the control in it. */
const LabelledByField = createContext(false);

export function KitField({ label, hint, children }: { label: ReactNode; hint?: ReactNode; children?: ReactNode }) {
  return (
    <label className={styles.field}>
      <span className={styles.fieldLabel}>{label}</span>
      <LabelledByField.Provider value>{children}</LabelledByField.Provider>
      {hint && <span className={styles.hint}>{hint}</span>}
    </label>
  );
}

interface Naming {
  'aria-label'?: string;
  'aria-labelledby'?: string;
  id?: string;
}

/**
 * The name of a control without a visible label: its placeholder, kept as
 * `aria-label` because a placeholder is gone from view once something is typed
 * and not every screen reader falls back to it. A control in a `KitField`, one
 * with its own name, or one with an id (a `<label htmlFor>` may point at it)
 * keeps what it has.
 */
function useFallbackName(props: Naming, placeholder: string | undefined): string | undefined {
  const inField = useContext(LabelledByField);
  if (props['aria-label'] !== undefined || props['aria-labelledby'] || props.id || inField) return props['aria-label'];
  return placeholder || undefined;
}

export function KitInput({ className, ...props }: InputHTMLAttributes<HTMLInputElement>) {
  return (
    <input {...props} aria-label={useFallbackName(props, props.placeholder)} className={cx(styles.input, className)} />
  );
}

export function KitTextArea({ className, ...props }: TextareaHTMLAttributes<HTMLTextAreaElement>) {
  return (
    <textarea
      rows={3}
      {...props}
      aria-label={useFallbackName(props, props.placeholder)}
      className={cx(styles.input, className)}
    />
  );
}

export type KitOption = string | readonly [string, ReactNode];

export function KitSelect({
  options,
  placeholder,
  className,
  ...props
}: SelectHTMLAttributes<HTMLSelectElement> & { options: ReadonlyArray<KitOption>; placeholder?: string }) {
  return (
    <select {...props} aria-label={useFallbackName(props, placeholder)} className={cx(styles.input, className)}>
      {placeholder !== undefined && <option value="">{placeholder}</option>}
      {options.map((option) => {
        const [value, label] = typeof option === 'string' ? [option, humanizeEnum(option)] : option;
        return (
          <option key={value} value={value}>
            {label}
          </option>
        );
      })}
    </select>
  );
}

export function KitToolbar({ children }: { children?: ReactNode }) {
  return <div className={styles.toolbar}>{children}</div>;
}

export function KitRow({ children }: { children?: ReactNode }) {
  return <div className={styles.row}>{children}</div>;
}

export const SCHOOL_PEOPLE = gql`
  query SchoolPeople($search: String!, $kind: String) {
    schoolPeople(search: $search, kind: $kind) {
      id
      kind
      name
      detail
    }
  }
`;

export interface PickedPerson {
  id: string;
  kind: string;
  name: string;
  detail?: string | null;
}

export const PERSON_SEARCH_DELAY_MS = 300;

/** Search-as-you-type for a student or staff member; one server search per pause in typing. */
export function PersonPicker({
  kind,
  value,
  onChange,
  placeholder,
}: {
  kind?: string;
  value?: PickedPerson | null;
  onChange: (person: PickedPerson | undefined) => void;
  placeholder?: string;
}) {
  const client = useApolloClient();
  const [text, setText] = useState('');
  const [people, setPeople] = useState<PickedPerson[]>([]);
  const [searching, setSearching] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const term = text.trim();

  useEffect(() => {
    if (term.length < 2) {
      setPeople([]);
      setSearching(false);
      return;
    }
    let current = true;
    const timer = setTimeout(async () => {
      setSearching(true);
      setFailure(null);
      try {
        const answer = await client.query<{ schoolPeople: PickedPerson[] | null }>({
          query: SCHOOL_PEOPLE,
          variables: { search: term, kind },
          fetchPolicy: 'network-only',
        });
        if (current) setPeople(answer.data?.schoolPeople ?? []);
      } catch (error) {
        // A failed search is not "no one found": say so.
        if (current) {
          setPeople([]);
          setFailure(errorText(error));
        }
      } finally {
        if (current) setSearching(false);
      }
    }, PERSON_SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [term, kind, client]);

  if (value) {
    return (
      <div className={styles.picked}>
        <strong>{value.name}</strong>
        {value.detail && <span className={styles.hint}> {value.detail}</span>}{' '}
        <button type="button" className={styles.link} onClick={() => onChange(undefined)}>
          Change
        </button>
      </div>
    );
  }
  return (
    <div>
      <KitInput
        value={text}
        placeholder={placeholder || 'Type a name or student ID'}
        onChange={(event) => setText(event.target.value)}
      />
      {term.length >= 2 && (
        <div className={styles.results}>
          {people.length > 0 ? (
            people.map((person) => (
              <button key={person.id} type="button" className={styles.result} onClick={() => onChange(person)}>
                <strong>{person.name}</strong> {person.kind === 'STAFF' ? 'Staff' : 'Student'}
                {person.detail ? ` · ${person.detail}` : ''}
              </button>
            ))
          ) : searching ? (
            <p className={styles.hint}>Searching…</p>
          ) : failure ? (
            <p className={styles.error}>{failure}</p>
          ) : (
            <EmptyState>No one found.</EmptyState>
          )}
        </div>
      )}
    </div>
  );
}
