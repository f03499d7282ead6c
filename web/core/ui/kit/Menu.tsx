import { Icon } from '@mdi/react';
import { useState, type ComponentType, type CSSProperties, type MouseEvent } from 'react';
import { createPortal } from 'react-dom';
import { usePopper } from 'react-popper';
import { Upload } from '@/core/ui/images/Upload';
import styles from './Menu.module.css';

export interface MenuProps {
  /** Icon path (Material Design Icons). */
  path?: string;
  /** Icon shown while hovered. */
  path2?: string;
  /** The hover label, also the button's accessible name. */
  text?: string;
  Svg?: ComponentType;
  size?: number;
  useLargeSvg?: boolean;
  className?: string;
  groupClass?: string;
  style?: CSSProperties;
  type?: 'button' | 'submit' | 'reset';
  disabled?: boolean;
  onClick?: (event: MouseEvent<HTMLButtonElement>) => void;
  showUploadHandler?: () => void;
  incrementHandler?: () => void;
  /** Shows an image picker under the button; the label stays hidden meanwhile. */
  showUpload?: boolean;
  /** The picker's current picture. */
  image?: string | null;
  addHandler?: (image: string) => void;
  cancelHandler?: () => void;
  uploadClassName?: string;
}

/** An icon button with a label that appears on hover or keyboard focus. */
export function Menu({
  path = '',
  path2 = '',
  text = '',
  Svg,
  size = 1,
  useLargeSvg = false,
  className = '',
  groupClass = '',
  style,
  type = 'button',
  disabled = false,
  onClick,
  showUploadHandler,
  incrementHandler,
  showUpload = false,
  image,
  addHandler,
  cancelHandler,
  uploadClassName = '',
}: MenuProps) {
  const [hovered, setHovered] = useState(false);
  const [anchor, setAnchor] = useState<HTMLButtonElement | null>(null);
  const [label, setLabel] = useState<HTMLDivElement | null>(null);
  const { styles: placement, attributes } = usePopper(anchor, label, {
    placement: 'bottom',
    modifiers: [
      { name: 'offset', options: { offset: [0, 10] } },
      { name: 'preventOverflow', options: { padding: 10 } },
      { name: 'flip', options: { fallbackPlacements: ['top'] } },
    ],
  });
  const showLabel = hovered && !!text && !showUpload;
  const iconPath = hovered && path2 ? path2 : path;

  return (
    <div
      className={[styles.group, groupClass].filter(Boolean).join(' ')}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      <button
        ref={setAnchor}
        type={type}
        style={style}
        disabled={disabled}
        aria-label={text || undefined}
        className={[styles.button, className].filter(Boolean).join(' ')}
        onFocus={() => setHovered(true)}
        onBlur={() => setHovered(false)}
        onClick={(event) => {
          setHovered(false);
          showUploadHandler?.();
          incrementHandler?.();
          onClick?.(event);
        }}
      >
        {Svg && <Svg />}
        {iconPath && <Icon path={iconPath} size={useLargeSvg ? 1.5 : size} />}
      </button>
      {showLabel &&
        createPortal(
          <div ref={setLabel} role="tooltip" className={styles.label} style={placement.popper} {...attributes.popper}>
            {text}
          </div>,
          document.body,
        )}
      {showUpload && (
        <Upload
          image={image}
          addHandler={addHandler}
          cancelHandler={cancelHandler}
          path={path || undefined}
          className={uploadClassName || undefined}
          allowUrl
        />
      )}
    </div>
  );
}
