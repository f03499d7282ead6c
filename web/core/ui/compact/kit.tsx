/**
 * The compact kit: dense building blocks for the newer screens, all styled by
 * the one "kit" module. Screens built on it query the server directly. Screens
 * import every piece from here; the form controls (`kitFields`) and the person
 * search (`PersonPicker`) live in files of their own.
 */
import { useId, useRef, type ButtonHTMLAttributes, type MouseEvent, type ReactNode } from 'react';
import styles from './kit.module.css';
import { useContainedFocus } from '@/core/ui/kit/useContainedFocus';
import { EmptyState, ErrorNotice } from '@/core/ui/kit/ScreenStates';

export { KitField, KitInput, KitSelect, KitTextArea, type KitOption } from './kitFields';
export { PERSON_SEARCH_DELAY_MS, PersonPicker, SCHOOL_PEOPLE, type PickedPerson } from './PersonPicker';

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

export interface KitDialogProps {
  /** The name the dialog is announced by; without it, `labelledBy` names it. */
  label?: string;
  /** The id of the element (its heading) that names the dialog. */
  labelledBy?: string;
  /** The id of the element that says more (a question's text). */
  describedBy?: string;
  /** Escape, and a click outside where `outsideCloses`, go this way: refuse in it while busy. */
  onClose: () => void;
  /** The box's own look; the kit's modal card when none is given. */
  className?: string;
  /** The dimmed layer's own look; the kit's backdrop when none is given. */
  backdropClassName?: string;
  /** A click on the dimmed page around the box closes it. */
  outsideCloses?: boolean;
  /** "alertdialog" for a question that must be answered. */
  role?: 'dialog' | 'alertdialog';
  /** Focus goes to the box itself, not its first control, when it opens (a dialog that only shows). */
  focusBox?: boolean;
  children?: ReactNode;
}

/**
 * The one modal box every screen's dialog is built on: a dimmed layer over the page, the box
 * named by its label or title, focus taken in when it opens and given back when it closes, Tab
 * kept inside, and Escape going the way of the close button. Its content is the caller's own.
 */
export function KitDialog({
  label,
  labelledBy,
  describedBy,
  onClose,
  className = styles.modal,
  backdropClassName = styles.backdrop,
  outsideCloses = false,
  role = 'dialog',
  focusBox = false,
  children,
}: KitDialogProps) {
  const { ref, onKeyDown } = useContainedFocus<HTMLDivElement>(true, focusBox, onClose);
  // A press that starts on the dimmed page closes; one that starts in the box (selecting a field's
  // text) and is let go outside does not. A click with no press before it (a script's) closes too.
  const pressed = useRef(false);
  const outside = (event: MouseEvent<HTMLDivElement>) => event.target === event.currentTarget;
  return (
    // The keyboard has its own way out (Escape, above); a click on the dimmed page is the pointer's.
    // eslint-disable-next-line jsx-a11y/click-events-have-key-events, jsx-a11y/no-static-element-interactions
    <div
      className={backdropClassName}
      onKeyDown={onKeyDown}
      onMouseDown={
        outsideCloses
          ? (event) => {
              pressed.current = true;
              if (outside(event)) onClose();
            }
          : undefined
      }
      onClick={
        outsideCloses
          ? (event) => {
              if (!pressed.current && outside(event)) onClose();
              pressed.current = false;
            }
          : undefined
      }
    >
      <div
        ref={ref}
        tabIndex={-1}
        className={className}
        role={role}
        aria-modal="true"
        aria-label={label}
        aria-labelledby={label === undefined ? labelledBy : undefined}
        aria-describedby={describedBy}
      >
        {children}
      </div>
    </div>
  );
}

/** The kit's modal card: its title, a body and a foot of buttons, on the one dialog box. */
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
  backdropClass?: string;
  dialogClass?: string;
  footer: ReactNode;
  dismissible?: boolean;
  outsideCloses?: boolean;
  children?: ReactNode;
}) {
  const titleId = useId();
  return (
    <KitDialog
      label={label}
      labelledBy={titleId}
      onClose={onClose}
      className={dialogClass}
      backdropClassName={backdropClass}
      outsideCloses={outsideCloses}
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
    </KitDialog>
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

export function KitToolbar({ children }: { children?: ReactNode }) {
  return <div className={styles.toolbar}>{children}</div>;
}

export function KitRow({ children }: { children?: ReactNode }) {
  return <div className={styles.row}>{children}</div>;
}
